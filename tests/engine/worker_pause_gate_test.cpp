// Every job waits at the pause gate while the front end holds it closed (a
// stop question is open) and goes on where it stood once the gate opens.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "core/run_state.h"
#include "engine/input_file_list.h"
#include "engine/jobs.h"
#include "engine/pause_gate.h"
#include "tests/engine/support/engine_fixture.h"

namespace fs = std::filesystem;

namespace pixalto::test {
namespace {

using namespace std::chrono_literals;

class JobPauseGate : public EngineTest {
protected:
    void TearDown() override {
        openPauseGate();
        setFileAddedHook(nullptr);
        ::unsetenv("PIXALTO_THREADS");
        EngineTest::TearDown();
    }

    static int32_t resultCount() {
        std::lock_guard<std::mutex> guard(progressLock());
        return workerProgress().resultCount;
    }

    // Finished outputs in the output folder (temporary files left out).
    int outputsInPlace() const {
        int n = 0;
        for (const auto& e : fs::directory_iterator(outputFolder_))
            if (!isTemporaryOutput(e.path())) ++n;
        return n;
    }

    // Starts the job with the gate closed: nothing may happen until it opens.
    template <typename Nothing>
    void expectHeldUntilOpened(JobBody body, Nothing nothingHappened) {
        workerProgress().resultCount = 0;
        closePauseGate();
        std::thread job = startJob(body);
        std::this_thread::sleep_for(150ms);
        nothingHappened();
        openPauseGate();
        job.join();
    }

    void queuePictures(int count, unsigned side = 24) {
        for (int i = 0; i < count; ++i)
            addInputFile(writeInput("p" + std::to_string(100 + i) + ".pcx", encodePcx(pictureOfDepth(24, side, side))));
    }
};

TEST_F(JobPauseGate, FolderScanAndListImportWaitBeforeTheirFirstEntry) {
    for (const char* name : {"a.pcx", "b.pcx", "sub/c.pcx"}) writeInput(name, encodePcx(pictureOfDepth(8, 4, 4)));
    conversionJob().inputRoot = inputFolder_;
    expectHeldUntilOpened(scanInputFolder, [] {
        EXPECT_EQ(inputFileList().size(), 0u);
        EXPECT_EQ(workerProgress().progressIndex, 0);
    });
    EXPECT_EQ(resultCount(), 3);

    resetConversionJob();
    const std::string list = writeInput("list.txt", inputFolder_ + "a.pcx\n" + inputFolder_ + "sub\n");
    conversionJob().inputPath = list;
    expectHeldUntilOpened(importListFile, [] { EXPECT_EQ(inputFileList().size(), 0u); });
    EXPECT_EQ(resultCount(), 2);
}

TEST_F(JobPauseGate, AScanClosedMidwayStopsAddingUntilItOpens) {
    // The gate is closed while the first file is added, as a front end does
    // when it opens its stop question; deeper folders wait too.
    for (const char* name : {"deep/a.pcx", "deep/b.pcx", "deep/c.pcx", "z.pcx"})
        writeInput(name, encodePcx(pictureOfDepth(8, 4, 4)));
    conversionJob().consoleRun = 0;
    conversionJob().inputRoot = inputFolder_;
    std::atomic<int> added{0};
    setFileAddedHook([&](const std::string&) {
        if (added++ == 0) closePauseGate();
    });
    workerProgress().resultCount = 0;
    std::thread job = startJob(scanInputFolder);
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
        expectHeldUntilOpened(runConversionWorker, [&] {
            EXPECT_EQ(workerProgress().progressIndex, 0) << threads;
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
        workerProgress().resultCount = 0;
        std::thread job = startJob(runConversionWorker);
        // Closed as soon as the first file is under way.
        for (;;) {
            {
                std::lock_guard<std::mutex> guard(progressLock());
                if (workerProgress().progressIndex > 0) break;
            }
            std::this_thread::sleep_for(100us);
        }
        closePauseGate();
        std::this_thread::sleep_for(200ms);  // files under way finish
        const int placed = outputsInPlace();
        int32_t index = 0;
        {
            std::lock_guard<std::mutex> guard(progressLock());
            index = workerProgress().progressIndex;
        }
        std::this_thread::sleep_for(200ms);
        EXPECT_LT(placed, kFiles) << threads;
        EXPECT_EQ(outputsInPlace(), placed) << threads;
        EXPECT_EQ(workerProgress().progressIndex, index) << threads;
        openPauseGate();
        job.join();
        EXPECT_EQ(resultCount(), kFiles) << threads;
        EXPECT_EQ(outputsInPlace(), kFiles) << threads;
    }
}

}  // namespace
}  // namespace pixalto::test
