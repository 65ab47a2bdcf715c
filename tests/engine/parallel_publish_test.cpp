// Files converted on several threads are published in list order, however
// the threads finish; a stop or a closed pause gate never leaves half a run.
#include <sys/stat.h>
#include <sys/time.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/inputs/input_file_list.h"
#include "engine/run/jobs.h"
#include "engine/run/pause_gate.h"
#include "tests/engine/support/engine_fixture.h"

namespace fs = std::filesystem;

namespace pixalto::test {
namespace {

class ParallelPublish : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ::setenv("PIXALTO_THREADS", "2", 1);
        chooseFormat("png");
    }
    void TearDown() override {
        ::unsetenv("PIXALTO_THREADS");
        openPauseGate();
        EngineTest::TearDown();
    }

    // Queues one large picture first and many small ones after it, so that
    // the small ones finish long before the large one.
    std::vector<std::string> queueLargeThenSmall(int smallCount) {
        std::vector<std::string> paths;
        paths.push_back(writeInput("a-large.pcx", encodePcx(pictureOfDepth(24, 2400, 1800))));
        for (int i = 0; i < smallCount; ++i)
            paths.push_back(writeInput("s" + std::to_string(100 + i) + ".pcx", encodePcx(pictureOfDepth(8, 9, 7))));
        for (const std::string& p : paths) queue(p);
        return paths;
    }

    std::vector<std::string> processedOrder(const std::string& printed) {
        std::vector<std::string> order;
        const std::string tag = "Processing: ";
        for (size_t at = printed.find(tag); at != std::string::npos; at = printed.find(tag, at + 1))
            order.push_back(printed.substr(at + tag.size(), printed.find('\n', at) - at - tag.size()));
        return order;
    }
};

TEST_F(ParallelPublish, LinesFollowTheListEvenWhenLaterFilesFinishFirst) {
    // More files than the threads may run ahead of the first one.
    const std::vector<std::string> paths = queueLargeThenSmall(20);
    request_.consoleRun = true;
    request_.debug = true;
    testing::internal::CaptureStdout();
    const int32_t converted = runWorker();
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(processedOrder(printed), paths);
    EXPECT_EQ(converted, 21);
}

TEST_F(ParallelPublish, OriginalDatesAreSetOnEveryOutput) {
    const std::vector<std::string> paths = queueLargeThenSmall(6);
    std::time_t when = 1500000000;
    for (const std::string& p : paths) {
        const timeval times[2] = {{when, 0}, {when, 0}};
        ::utimes(p.c_str(), times);
        when += 3600;
    }
    settings_.fileTimestamp = 1;
    runWorker();
    when = 1500000000;
    for (const std::string& p : paths) {
        const std::string output = outputFolder_ + fs::path(p).stem().string() + ".png";
        struct stat st {};
        ASSERT_EQ(::stat(output.c_str(), &st), 0) << output;
        EXPECT_EQ(st.st_mtime, when) << output;
        when += 3600;
    }
}

TEST_F(ParallelPublish, AStopWhileTheGateIsClosedEndsTheRunCleanly) {
    for (int i = 0; i < 12; ++i)
        queue(writeInput("s" + std::to_string(i) + ".pcx", encodePcx(pictureOfDepth(8, 9, 7))));
    closePauseGate();
    std::thread job = startWorker();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Nothing is published while the gate is closed.
    EXPECT_TRUE(fs::is_empty(outputFolder_));
    control_.requestStop();
    openPauseGate();
    job.join();

    // Whatever was published is whole and counted; nothing else is left.
    int32_t outputs = 0;
    for (const auto& entry : fs::directory_iterator(outputFolder_)) {
        ++outputs;
        EXPECT_EQ(entry.path().extension(), ".png") << entry.path();
        EXPECT_GT(imageMagickSize(entry.path().string()).width, 0) << entry.path();
    }
    EXPECT_EQ(outputs, progress().resultCount);
    EXPECT_LT(outputs, 13);
}

}  // namespace
}  // namespace pixalto::test
