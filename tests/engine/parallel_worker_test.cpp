// Conversion on several threads gives what one thread gives: the same output
// files byte for byte, the same printed lines and counts.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <thread>
#include <vector>

#include "engine/inputs/input_file_list.h"
#include "engine/run/jobs.h"
#include "engine/run/parallel_worker.h"
#include "tests/engine/support/engine_fixture.h"

namespace fs = std::filesystem;

namespace pixalto::test {
namespace {

class ParallelWorker : public EngineTest {
protected:
    void TearDown() override {
        ::unsetenv("PIXALTO_THREADS");
        EngineTest::TearDown();
    }

    struct Run {
        int32_t converted = 0;
        std::string printed;
        std::map<std::string, std::string> outputs;  // name below the output folder -> bytes
    };

    Run runWithThreads(const char* threads) {
        ::setenv("PIXALTO_THREADS", threads, 1);
        fs::remove_all(outputFolder_);
        fs::create_directories(outputFolder_);
        Run r;
        testing::internal::CaptureStdout();
        r.converted = runWorker();
        r.printed = testing::internal::GetCapturedStdout();
        r.outputs = filesBelow(outputFolder_);
        return r;
    }

    // A file of the list that is a named pipe when the run comes to it. In
    // debug mode its kind is read first, so the pipe holds its thread there.
    std::string pipeInput(const std::string& name) {
        const std::string path = writeInput(name, "accepted as a file first");
        queue(path);
        fs::remove(path);
        EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
        request_.debug = true;
        return path;
    }

    int started() const { return progress().progressIndex; }

    // The files started once at least `expected` have been and no more
    // start for a while (10 s at most for the first).
    int settledProgress(int expected) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (started() < expected && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return started();
    }

    // Writers that open and close at once let every reader of the pipes go
    // on (to an empty file) until the job ends.
    static void releaseUntilTheEnd(std::thread& job, const std::vector<std::string>& pipes) {
        std::atomic<bool> ended{false};
        std::thread release([&] {
            while (!ended) {
                for (const std::string& p : pipes) {
                    const int fd = ::open(p.c_str(), O_WRONLY | O_NONBLOCK);
                    if (fd >= 0) ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
        job.join();
        ended = true;
        release.join();
    }

    void queueMixedFolder() {
        for (int i = 0; i < 12; ++i) {
            const int depth = (i % 3 == 0) ? 1 : (i % 3 == 1 ? 8 : 24);
            queue(writeInput("f" + std::to_string(i) + ".pcx",
                                    encodePcx(pictureOfDepth(depth, 30 + i, 20 + i))));
        }
        queue(writeInput("broken1.pcx", "not a picture at all"));
        queue(writeInput("sub/broken2.pcx", std::string(300, '\x0A')));
        // Two files that end in one output name: the later one is numbered.
        queue(writeInput("a/same.pcx", encodePcx(pictureOfDepth(24, 10, 10))));
        queue(writeInput("b/same.pcx", encodePcx(pictureOfDepth(8, 17, 13))));
    }
};

TEST_F(ParallelWorker, OutputsLinesAndCountsEqualThoseOfOneThread) {
    queueMixedFolder();
    settings_.keepSubfolders = 0;
    request_.debug = true;
    for (const char* format : {"png", "jpg", "psd"}) {
        chooseFormat(format);
        const Run one = runWithThreads("1");
        const Run many = runWithThreads("4");
        EXPECT_EQ(one.converted, 14) << format;
        EXPECT_EQ(many.converted, one.converted) << format;
        EXPECT_EQ(many.printed, one.printed) << format;
        EXPECT_EQ(many.outputs, one.outputs) << format;
        EXPECT_EQ(one.outputs.size(), 14u) << format;
        EXPECT_EQ(one.outputs.count("same-2." + std::string(format)), 1u) << format;
    }
    EXPECT_NE(runWithThreads("3").printed.find("[ERROR] Unable to convert the file!"), std::string::npos);
}

TEST_F(ParallelWorker, NamesThatCountFilesStayInFileOrder) {
    for (int i = 0; i < 8; ++i)
        queue(writeInput("p" + std::to_string(i) + ".pcx", encodePcx(pictureOfDepth(24, 8, 8))));
    chooseFormat("png");
    settings_.filenameMask = "%n%-%filename%.%ext%";
    EXPECT_TRUE(outputsDependOnFileOrder(settings_));
    sequence_.fileCounter = 1;
    const Run r = runWithThreads("4");
    EXPECT_EQ(r.converted, 8);
    for (int i = 0; i < 8; ++i) {
        const std::string name = "0000" + std::to_string(i + 1) + "-p" + std::to_string(i) + ".png";
        EXPECT_TRUE(r.outputs.count(name)) << name;
    }
}

TEST_F(ParallelWorker, ThreadCountAndOrderDependence) {
    // Without a usable PIXALTO_THREADS every processor converts.
    const int processors = static_cast<int>(::sysconf(_SC_NPROCESSORS_ONLN));
    ::setenv("PIXALTO_THREADS", "3", 1);
    EXPECT_EQ(conversionThreadCount(), 3);
    for (const char* bad : {"0", "-2", "x", "", "2x"}) {
        ::setenv("PIXALTO_THREADS", bad, 1);
        EXPECT_EQ(conversionThreadCount(), processors) << bad;
    }
    ::unsetenv("PIXALTO_THREADS");
    EXPECT_EQ(conversionThreadCount(), processors);

    ConversionSettings s;
    EXPECT_FALSE(outputsDependOnFileOrder(s));
    s.filenameMask = "%RND%.%ext%";
    EXPECT_TRUE(outputsDependOnFileOrder(s));
    s.filenameMask = "%filename%.%ext%";
    s.wmText = "no. %n%";
    EXPECT_FALSE(outputsDependOnFileOrder(s));  // no text watermark drawn
    s.doWatermark = 1;
    EXPECT_TRUE(outputsDependOnFileOrder(s));
}

// Each such input is a named pipe, which holds whoever opens it until a
// writer comes: the files under way at once are the threads the run really
// uses, and a held file keeps its turn from coming.
TEST_F(ParallelWorker, AsManyFilesAreUnderWayAtOnceAsThreadsAreAskedFor) {
    constexpr int kFiles = 8;
    std::vector<std::string> pipes;
    for (int i = 0; i < kFiles; ++i) pipes.push_back(pipeInput("w" + std::to_string(i) + ".pcx"));
    const int processors = static_cast<int>(::sysconf(_SC_NPROCESSORS_ONLN));
    const struct {
        const char* threads;
        int underWay;
    } cases[] = {{"3", 3}, {"1", 1}, {"20", kFiles}, {"0", std::min(processors, kFiles)}};
    for (const auto& c : cases) {
        ::setenv("PIXALTO_THREADS", c.threads, 1);
        testing::internal::CaptureStdout();
        std::thread job = startWorker();
        const int underWay = settledProgress(c.underWay);
        releaseUntilTheEnd(job, pipes);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(underWay, c.underWay) << c.threads << " threads";
        EXPECT_EQ(progress().resultCount, 0) << c.threads;
    }
}

TEST_F(ParallelWorker, ThreadsRunAtMostFourFilesEachAheadOfTheFileWhoseTurnItIs) {
    const std::string held = pipeInput("a00.pcx");
    constexpr int kPictures = 20;
    for (int i = 1; i <= kPictures; ++i)
        queue(writeInput("a" + std::to_string(10 + i) + ".pcx", encodePcx(pictureOfDepth(8, 8, 8))));
    ::setenv("PIXALTO_THREADS", "2", 1);
    testing::internal::CaptureStdout();
    std::thread job = startWorker();
    int inPlace = 0, waiting = 0;
    const auto countOutputs = [&] {
        inPlace = 0;
        waiting = unnamedFilesHeldIn(outputFolder_);
        for (const auto& e : fs::directory_iterator(outputFolder_))
            ++(isTemporaryOutput(e.path()) ? waiting : inPlace);
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (countOutputs(); waiting < 7 && std::chrono::steady_clock::now() < deadline; countOutputs())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const int started = settledProgress(8);
    countOutputs();
    releaseUntilTheEnd(job, {held});
    testing::internal::GetCapturedStdout();
    // While the first file is held, the other thread converts the seven files
    // after it and waits: nothing is published before the first file's turn.
    EXPECT_EQ(started, 8);
    EXPECT_EQ(inPlace, 0);
    EXPECT_EQ(waiting, 7);
    EXPECT_EQ(progress().resultCount, kPictures);
    EXPECT_EQ(std::distance(fs::directory_iterator(outputFolder_), fs::directory_iterator()), kPictures);
    EXPECT_EQ(unnamedFilesHeldIn(outputFolder_), 0) << "every finished file was named and let go";
}

TEST_F(ParallelWorker, AStopBeforeTheFirstFileConvertsNothing) {
    for (int i = 0; i < 4; ++i)
        queue(writeInput("s" + std::to_string(i) + ".pcx", encodePcx(pictureOfDepth(8, 8, 8))));
    chooseFormat("png");
    ::setenv("PIXALTO_THREADS", "2", 1);
    JobControl control;
    control.setResult(7);
    control.requestStop();
    // Called directly: startJob would set the flag again.
    runConversionWorker(control, *plan(), inputs_, sequence_);
    EXPECT_EQ(control.snapshot().resultCount, 0);
    EXPECT_TRUE(fs::is_empty(outputFolder_));
}

}  // namespace
}  // namespace pixalto::test
