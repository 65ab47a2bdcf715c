// Closing the main window while a folder scan or a list job goes on (the
// window manager's close, Alt+F4, Exit): the progress window blocks nothing,
// so the close arrives and asks the job's stop question. Yes stops the job
// and the window closes once it has ended; No lets the job go on. A job
// without a question stops and the window closes.
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/run/job_control.h"
#include "engine/run/pause_gate.h"
#include "gui/file_list/file_list_commands.h"
#include "gui/main_window/command_table.h"
#include "gui/progress/job_progress.h"
#include "tests/gui/main_window_fixture.h"
#include "tests/support/test_support.h"

namespace pixalto::test {
namespace {

// When a job's progress window shows: notes what the main window looked like
// and closes it as the window manager does; holdJob keeps the job at the
// pause gate until the question is answered (so it is caught mid-job).
class CloseWhenShown : public QObject {
public:
    CloseWhenShown(MainWindow& window, bool holdJob) : window_(window), holdJob_(holdJob) {
        qApp->installEventFilter(this);
    }
    ~CloseWhenShown() override { qApp->removeEventFilter(this); }

    bool shown = false;
    bool progressModal = true;
    bool workingAreaEnabled = true;
    bool exitEnabled = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* progress = qobject_cast<JobProgressWindow*>(watched);
        if (!progress || event->type() != QEvent::Show || shown) return false;
        shown = true;
        progressModal = progress->isModal();
        workingAreaEnabled = window_.centralWidget()->isEnabled();
        exitEnabled = window_.action(CmdExit)->isEnabled();
        if (holdJob_) closePauseGate();
        QCoreApplication::postEvent(&window_, new QCloseEvent);
        return false;
    }

private:
    MainWindow& window_;
    bool holdJob_;
};

class MainWindowScanClose : public MainWindowTest {
protected:
    std::string folderOfPictures(int count) {
        std::filesystem::create_directories(dir / "in");
        for (int i = 0; i < count; ++i) writeFile(dir / "in" / ("p" + std::to_string(i) + ".pcx"), "PCX bytes");
        return (dir / "in").string();
    }
    TempDir dir;
};

TEST_F(MainWindowScanClose, TheMainWindowsCloseDuringAScanAsksTheScansQuestion) {
    constexpr int kPictures = 30;
    struct Case {
        const char* what;
        bool answer;
    };
    for (const Case c : {Case{"Yes", true}, Case{"No", false}}) {
        SCOPED_TRACE(c.what);
        MainWindow& w = window();
        w.show();
        QApplication::processEvents();
        const std::string folder = folderOfPictures(kPictures);
        choosers.folder = {folder};
        boxes.asked.clear();
        boxes.answers = {c.answer};
        QSignalSpy closed(&w, &MainWindow::closed);
        CloseWhenShown closer(w, true);

        ASSERT_TRUE(selectInputFolder(w.fileListContext()));
        openPauseGate();  // in case the question was never asked
        QApplication::processEvents();  // the close that follows the job's end

        ASSERT_TRUE(closer.shown);
        EXPECT_FALSE(closer.progressModal) << "a modal progress window keeps the close from arriving";
        EXPECT_FALSE(closer.workingAreaEnabled);
        EXPECT_TRUE(closer.exitEnabled) << "Exit asks to stop the scan";
        EXPECT_EQ(boxes.asked, std::vector<Question>{Question::BreakImport});
        const size_t listed = w.fileRows()->paths().size();
        EXPECT_EQ(closed.count(), c.answer ? 1 : 0);
        EXPECT_EQ(w.isVisible(), !c.answer);
        EXPECT_TRUE(w.centralWidget()->isEnabled()) << "the parts are given back after the scan";
        if (c.answer)
            EXPECT_LT(listed, static_cast<size_t>(kPictures)) << "the scan went on after the Yes";
        else
            EXPECT_EQ(listed, static_cast<size_t>(kPictures));
    }
}

TEST_F(MainWindowScanClose, AJobWithoutAQuestionStopsAndTheWindowCloses) {
    MainWindow& w = window();
    w.show();
    QApplication::processEvents();
    QSignalSpy closed(&w, &MainWindow::closed);
    CloseWhenShown closer(w, false);
    JobProgressWindow progress(&w, "Working", 1);
    JobRun run;
    run.stopQuestion.reset();
    // Goes on until it is stopped (at most 20 s, so a fault ends the test).
    run.body = [](JobControl& own) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (own.mayGoOn() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    };
    JobControl control;
    const JobOutcome outcome = runJobDialog(progress, boxes, run, control);
    QApplication::processEvents();

    ASSERT_TRUE(closer.shown);
    EXPECT_TRUE(boxes.asked.empty());
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(w.isVisible());
}

// Once the job has ended, while its last state stays up, the main window's
// close asks nothing and closes without waiting for the hold.
TEST_F(MainWindowScanClose, ACloseAfterTheJobHasEndedAsksNothing) {
    MainWindow& w = window();
    w.show();
    QApplication::processEvents();
    QSignalSpy closed(&w, &MainWindow::closed);
    JobProgressWindow progress(&w, "Working", 1);
    JobRun run;
    run.body = [](JobControl&) {};
    run.onEnded = [&w](const JobOutcome&) { QCoreApplication::postEvent(&w, new QCloseEvent); };
    JobControl control;
    QElapsedTimer timer;
    timer.start();
    const JobOutcome outcome = runJobDialog(progress, boxes, run, control);
    EXPECT_LT(timer.elapsed(), kFinalHoldMillis) << "the close waited for the hold";
    QApplication::processEvents();

    EXPECT_TRUE(boxes.asked.empty());
    EXPECT_FALSE(outcome.stopped);
    EXPECT_EQ(closed.count(), 1);
}

}  // namespace
}  // namespace pixalto::test
