// A signal in the middle of a desktop run: the run stops as after a Yes to
// the stop question, the files being written are abandoned with their
// temporary files, finished outputs stay, and the program hears of it in its
// event loop. The same when the stop question is open at that moment.
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <chrono>
#include <signal.h>
#include <thread>
#include <unistd.h>

#include <FreeImage.h>

#include "gui/conversion_run/conversion_run.h"
#include "gui/interrupt_watch.h"
#include "platform/interrupts.h"
#include "tests/gui/conversion_run_fixture.h"

namespace fs = std::filesystem;

namespace pixalto::test {
namespace {

// Interrupts the test program itself, as kill or Ctrl+C would, once.
void interruptThisProcess() { ::kill(::getpid(), SIGTERM); }

// Asks nothing: sends the signal while the question is open and notes
// whether the worker ended before the question was answered.
class InterruptingBoxes : public RecordingMessageBoxes {
public:
    bool workerEndedWhileAsked = false;
    bool ask(Question question) override {
        RecordingMessageBoxes::ask(question);
        interruptThisProcess();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (conversionWorkerRunning() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        workerEndedWhileAsked = !conversionWorkerRunning();
        return false;
    }
};

class DesktopInterrupt : public ConversionRun {
protected:
    void SetUp() override {
        ConversionRun::SetUp();
        settings.conversion.pngCompression = 3;  // slow enough to be caught mid-file
        queuePictures(24, 900, 700);
        typeOutputFolder(path("out"));
    }
    void TearDown() override {
        clearInterrupt();
        openPauseGate();
        ConversionRun::TearDown();
    }

    bool anyFinishedOutput() { return test::anyFinishedOutput(dir / "out"); }

    // Only finished outputs, as many as the run counted, each readable.
    void expectOnlyFinishedOutputs(const ConversionRunOutcome& outcome) {
        const std::vector<std::string> names = outputNames();
        EXPECT_EQ(static_cast<int32_t>(names.size()), outcome.resultCount);
        EXPECT_LT(outcome.resultCount, 24) << "the run ended before the signal";
        for (const std::string& name : names) {
            EXPECT_FALSE(isTemporaryOutput(name)) << name;
            FIBITMAP* picture = FreeImage_Load(FIF_PNG, path("out/" + name).c_str(), 0);
            EXPECT_NE(picture, nullptr) << name;
            if (picture) FreeImage_Unload(picture);
        }
    }

    InterruptWatch watch;
};

TEST_F(DesktopInterrupt, ASignalMidRunAbandonsTheFilesBeingWrittenAndEndsTheRun) {
    QSignalSpy heard(&watch, &InterruptWatch::interrupted);
    bool sent = false;
    WhileConverting signalOnce([&](ConversionDialog&) {
        if (!sent && anyFinishedOutput()) {
            sent = true;
            interruptThisProcess();
        }
        return sent;
    });
    const Deadline deadline("the desktop run to end after the signal", std::chrono::seconds(60));
    const ConversionRunOutcome outcome = startConversion(ctx, "png");  // the window closes itself
    ASSERT_TRUE(sent);
    EXPECT_TRUE(outcome.interrupted);
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(lastStatus(), "Conversion stopped");
    EXPECT_TRUE(boxes.asked.empty()) << "a signal asks nothing";
    expectOnlyFinishedOutputs(outcome);
    EXPECT_TRUE(heard.count() == 1 || heard.wait(5000));
    EXPECT_EQ(heard.count(), 1);
}

TEST_F(DesktopInterrupt, ASignalWhileTheStopQuestionIsOpenEndsTheRunWithoutAnAnswer) {
    InterruptingBoxes asking;
    ctx.boxes = &asking;
    bool closed = false;
    WhileConverting closeOnce([&](ConversionDialog& d) {
        if (!closed && anyFinishedOutput()) {
            closed = true;
            d.close();  // the close box: the question opens
        }
        return closed;
    });
    const Deadline deadline("the desktop run to end after the signal during the stop question",
                            std::chrono::seconds(60));
    const ConversionRunOutcome outcome = startConversion(ctx, "png");
    ASSERT_EQ(asking.asked, std::vector<Question>{Question::BreakConversion});
    EXPECT_TRUE(asking.workerEndedWhileAsked) << "the held worker wakes on the signal and ends";
    EXPECT_TRUE(outcome.interrupted);
    expectOnlyFinishedOutputs(outcome);
}

}  // namespace
}  // namespace pixalto::test
