// Every job waits at the pause gate while the front end holds it closed (a
// stop question is open) and goes on where it stood once the gate opens.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/inputs/input_file_list.h"
#include "engine/run/jobs.h"
#include "engine/run/pause_gate.h"
#include "tests/engine/support/engine_fixture.h"

namespace fs = std::filesystem;

namespace pixalto::test {
namespace {

using namespace std::chrono_literals;

class JobPauseGate : public EngineTest {
protected:
    void TearDown() override {
        openPauseGate();
        ::unsetenv("PIXALTO_THREADS");
        EngineTest::TearDown();
    }

    int32_t resultCount() const { return progress().resultCount; }
    // A job of the test's control that adds to the test's list.
    std::thread startAdding(void (*body)(JobControl&, InputIntake&)) {
        control_.setResult(0);
        return startJob(control_, [this, body](JobControl& own) { body(own, intake_); });
    }

    // Finished outputs in the output folder (temporary files left out).
    int outputsInPlace() const {
        int n = 0;
        for (const auto& e : fs::directory_iterator(outputFolder_))
            if (!isTemporaryOutput(e.path())) ++n;
        return n;
    }

    // Starts the job with the gate closed: nothing may happen until it opens.
    template <typename Start, typename Nothing>
    void expectHeldUntilOpened(Start start, Nothing nothingHappened) {
        closePauseGate();
        std::thread job = start();
        std::this_thread::sleep_for(150ms);
        nothingHappened();
        openPauseGate();
        job.join();
    }

    void queuePictures(int count, unsigned side = 24) {
        for (int i = 0; i < count; ++i)
            queue(writeInput("p" + std::to_string(100 + i) + ".pcx", encodePcx(pictureOfDepth(24, side, side))));
    }

    InputIntake intake_{inputs_, {}, {}};
};

TEST_F(JobPauseGate, FolderScanAndListImportWaitBeforeTheirFirstEntry) {
    for (const char* name : {"a.pcx", "b.pcx", "sub/c.pcx"}) writeInput(name, encodePcx(pictureOfDepth(8, 4, 4)));
    intake_.inputRoot = inputFolder_;
    expectHeldUntilOpened([this] { return startAdding(scanInputFolder); }, [this] {
        EXPECT_EQ(inputs_.size(), 0u);
        EXPECT_EQ(progress().progressIndex, 0);
    });
    EXPECT_EQ(resultCount(), 3);

    inputs_.clear();
    intake_.inputRoot.clear();
    const std::string list = writeInput("list.txt", inputFolder_ + "a.pcx\n" + inputFolder_ + "sub\n");
    const auto importList = [this, list] {
        control_.setResult(0);
        return startJob(control_, [this, list](JobControl& own) { importListFile(own, intake_, list); });
    };
    expectHeldUntilOpened(importList, [this] { EXPECT_EQ(inputs_.size(), 0u); });
    EXPECT_EQ(resultCount(), 2);
}

TEST_F(JobPauseGate, AScanClosedMidwayStopsAddingUntilItOpens) {
    // The gate is closed while the first file is added, as a front end does
    // when it opens its stop question; deeper folders wait too.
    for (const char* name : {"deep/a.pcx", "deep/b.pcx", "deep/c.pcx", "z.pcx"})
        writeInput(name, encodePcx(pictureOfDepth(8, 4, 4)));
    intake_.inputRoot = inputFolder_;
    std::atomic<int> added{0};
    intake_.onAdded = [&](const std::string&) {
        if (added++ == 0) closePauseGate();
    };
    std::thread job = startAdding(scanInputFolder);
    std::this_thread::sleep_for(150ms);
    EXPECT_EQ(added.load(), 1);
    EXPECT_TRUE(pauseGateClosed());
    openPauseGate();
    job.join();
    EXPECT_EQ(added.load(), 4);
    EXPECT_EQ(resultCount(), 4);
}

TEST_F(JobPauseGate, WorkerOnOneOrSeveralThreadsStartsNoFileWhileClosed) {
    queuePictures(6);
    for (const char* threads : {"1", "2"}) {
        ::setenv("PIXALTO_THREADS", threads, 1);
        fs::remove_all(outputFolder_);
        fs::create_directory(outputFolder_);
        expectHeldUntilOpened([this] { return startWorker(); }, [&] {
            EXPECT_EQ(progress().progressIndex, 0) << threads;
            EXPECT_TRUE(fs::is_empty(outputFolder_)) << threads;
        });
        EXPECT_EQ(resultCount(), 6) << threads;
        EXPECT_EQ(outputsInPlace(), 6) << threads;
    }
}

TEST_F(JobPauseGate, WorkerClosedMidRunPublishesNothingMoreUntilOpened) {
    constexpr int kFiles = 40;
    queuePictures(kFiles, 160);
    for (const char* threads : {"1", "2"}) {
        ::setenv("PIXALTO_THREADS", threads, 1);
        fs::remove_all(outputFolder_);
        fs::create_directory(outputFolder_);
        std::thread job = startWorker();
        // Closed as soon as the first file is under way.
        while (progress().progressIndex == 0) std::this_thread::sleep_for(100us);
        closePauseGate();
        std::this_thread::sleep_for(200ms);  // files under way finish
        const int placed = outputsInPlace();
        const int32_t index = progress().progressIndex;
        std::this_thread::sleep_for(200ms);
        EXPECT_LT(placed, kFiles) << threads;
        EXPECT_EQ(outputsInPlace(), placed) << threads;
        EXPECT_EQ(progress().progressIndex, index) << threads;
        openPauseGate();
        job.join();
        EXPECT_EQ(resultCount(), kFiles) << threads;
        EXPECT_EQ(outputsInPlace(), kFiles) << threads;
    }
}

}  // namespace
}  // namespace pixalto::test
