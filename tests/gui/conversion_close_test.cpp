// Closing the main window while a run goes on (its close box, Alt+F4, Exit):
// the run's stop question is asked. Yes stops the run as the progress
// window's own close does (the files being written abandoned) and the window
// closes once the run has ended; No lets the run go on to its end. While the
// run lasts the progress window blocks nothing, the window's parts take no
// input, and files handed over by a second start wait for the run's end.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <filesystem>
#include <memory>

#include "gui/conversion_run/conversion_run.h"
#include "gui/file_list/file_list_commands.h"
#include "gui/file_list/file_list_model.h"
#include "gui/main_window/command_table.h"
#include "gui/main_window/handed_paths.h"
#include "tests/gui/conversion_run_fixture.h"
#include "tests/gui/main_window_fixture.h"

namespace pixalto::test {
namespace {

constexpr int kPictures = 12;

class CloseDuringRun : public MainWindowTest {
protected:
    // A shown window listing pictures slow enough to be caught mid-run, with
    // the output folder typed in.
    MainWindow& windowReadyToConvert() {
        settings_.conversion = ConversionSettings{};
        applyDefaults(settings_.conversion, false);
        settings_.conversion.pngCompression = 3;
        settings_.conversion.outputFormat = "png";
        MainWindow& w = window();
        w.show();
        std::vector<std::string> paths;
        for (int i = 0; i < kPictures; ++i) {
            const std::filesystem::path p = dir.path() / "in" / ("p" + std::to_string(10 + i) + ".pcx");
            std::filesystem::create_directories(p.parent_path());
            writeFile(p, encodePcx(patternPicture(900, 700, 8, 3)));
            paths.push_back(p.string());
        }
        w.addPaths(paths);
        QApplication::processEvents();
        flushAddedFiles(w.fileListContext());
        std::filesystem::create_directories(out());
        w.outputFolderList()->setEditable(true);
        w.outputFolderList()->setEditText(QString::fromStdString(out().string()));
        return w;
    }
    std::filesystem::path out() const { return dir.path() / "out"; }
    size_t outputs() const { return fileNamesIn(out()).size(); }

    // What the window looked like while the run went on, noted at the close.
    struct DuringRun {
        bool noted = false;
        bool progressModal = true;
        bool workingAreaEnabled = true;
        bool newEnabled = true;
        bool exitEnabled = false;
    };
    // Closes the window once the first output is there, as the close box does.
    std::unique_ptr<WhileConverting> closeMidRun(MainWindow& w, DuringRun& seen) {
        return std::make_unique<WhileConverting>([this, &w, &seen](ConversionDialog& progress) {
            if (!anyFinishedOutput(out())) return false;
            seen = {true, progress.isModal() || QApplication::activeModalWidget() != nullptr,
                    w.centralWidget()->isEnabled(), w.action(CmdNew)->isEnabled(), w.action(CmdExit)->isEnabled()};
            w.close();
            return true;
        });
    }
    void expectHeldWhileRunning(const DuringRun& seen) {
        ASSERT_TRUE(seen.noted) << "the window was never closed during the run";
        EXPECT_FALSE(seen.progressModal) << "a modal progress window keeps the close from arriving";
        EXPECT_FALSE(seen.workingAreaEnabled);
        EXPECT_FALSE(seen.newEnabled);
        EXPECT_TRUE(seen.exitEnabled) << "Exit asks to stop the run";
    }

    TempDir dir;
};

TEST_F(CloseDuringRun, YesStopsTheRunAndThenClosesTheWindow) {
    MainWindow& w = windowReadyToConvert();
    boxes.answers = {true};
    QSignalSpy closed(&w, &MainWindow::closed);
    DuringRun seen;
    const auto closer = closeMidRun(w, seen);
    const Deadline deadline("the run to stop after the main window's close", std::chrono::seconds(60));
    w.runCommand(CmdConvert);  // returns without the progress window's OK

    expectHeldWhileRunning(seen);
    EXPECT_EQ(boxes.asked, std::vector<Question>{Question::BreakConversion});
    EXPECT_EQ(w.statusField()->text().toStdString(), "Conversion stopped");
    expectOnlyFinishedOutputs(out(), kPictures, "the run stopped by the main window's close");
    EXPECT_TRUE(closed.count() == 1 || closed.wait(5000)) << "the window stayed open after the run";
    EXPECT_FALSE(w.isVisible());
}

TEST_F(CloseDuringRun, NoLetsTheRunEndAndHandedFilesWaitForIt) {
    MainWindow& w = windowReadyToConvert();
    boxes.answers = {false};
    QSignalSpy closed(&w, &MainWindow::closed);
    HandedPaths handed(w);
    const std::filesystem::path later = dir.path() / "later.pcx";
    writeFile(later, encodePcx(patternPicture(20, 10, 8, 1)));
    DuringRun seen;
    const auto closer = closeMidRun(w, seen);
    int rowsDuringRun = -1;
    WhileConverting handOver([&](ConversionDialog&) {
        if (!seen.noted) return false;
        if (rowsDuringRun < 0) {
            handed.receive({later.string()});
            rowsDuringRun = 0;
            return false;
        }
        // Past the retry of the hand-over, the run still under way.
        if (!conversionWorkerRunning()) return true;
        rowsDuringRun = w.fileRows()->rowCount();
        return false;
    });
    // The run ends with the progress window's OK.
    WhileConverting pressOk([](ConversionDialog& progress) {
        if (!progress.okButton()->isEnabled()) return false;
        progress.okButton()->click();
        return true;
    });
    const Deadline deadline("the run to end after No to the main window's close", std::chrono::seconds(60));
    w.runCommand(CmdConvert);

    expectHeldWhileRunning(seen);
    EXPECT_EQ(boxes.asked, std::vector<Question>{Question::BreakConversion});
    EXPECT_EQ(w.statusField()->text().toStdString(), "Conversion complete");
    EXPECT_EQ(outputs(), static_cast<size_t>(kPictures));
    EXPECT_EQ(rowsDuringRun, kPictures) << "a handed file joined the running list";
    QElapsedTimer clock;
    clock.start();
    while (w.fileRows()->rowCount() == kPictures && clock.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(w.fileRows()->rowCount(), kPictures + 1) << "the handed file was not added after the run";
    EXPECT_TRUE(w.centralWidget()->isEnabled());
    EXPECT_TRUE(w.action(CmdNew)->isEnabled());
    EXPECT_EQ(closed.count(), 0);
    EXPECT_TRUE(w.isVisible());
}

}  // namespace
}  // namespace pixalto::test
