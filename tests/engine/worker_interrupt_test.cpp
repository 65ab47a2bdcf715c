// A run interrupted by a signal abandons the files being written (their
// temporary files removed, on every thread) and keeps the finished ones; a
// run disturbed from outside goes on and says why each other file failed.
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "engine/inputs/input_file_list.h"
#include "engine/run/jobs.h"
#include "engine/run/pause_gate.h"
#include "platform/interrupts.h"
#include "tests/engine/support/engine_fixture.h"

namespace fs = std::filesystem;

namespace pixalto::test {
namespace {

using namespace std::chrono_literals;

class WorkerDisturbed : public EngineTest {
protected:
    void TearDown() override {
        clearInterrupt();
        openPauseGate();
        ::unsetenv("PIXALTO_THREADS");
        EngineTest::TearDown();
    }

    int32_t progressIndex() const { return progress().progressIndex; }
    // Notes each file reported as failed.
    std::thread startNotingWorker() {
        return startWorker([this](const std::string& path, const std::string& reason) {
            std::lock_guard<std::mutex> guard(failuresLock_);
            failures_[path] = reason;
        });
    }
    int32_t runNotingWorker() {
        startNotingWorker().join();
        return progress().resultCount;
    }

    // Queues pictures p0.pcx, p1.pcx, ... and returns their paths.
    std::vector<std::string> queue(int count, unsigned side) {
        std::vector<std::string> paths;
        const std::string bytes = encodePcx(pictureOfDepth(24, side, side * 3 / 4));
        for (int i = 0; i < count; ++i) {
            paths.push_back(writeInput("p" + std::to_string(i) + ".pcx", bytes));
            EngineTest::queue(paths.back());
        }
        return paths;
    }

    // Runs the worker; once the given number of files are under way, the
    // action runs while the worker is held at the pause gate after its
    // current files.
    int32_t runDisturbedAfter(int32_t started, const std::function<void()>& disturbance) {
        std::thread job = startNotingWorker();
        while (progressIndex() < started) std::this_thread::sleep_for(100us);
        closePauseGate();
        std::this_thread::sleep_for(300ms);  // the files under way finish
        disturbance();
        openPauseGate();
        job.join();
        return progress().resultCount;
    }

    std::vector<fs::path> outputFiles() const {
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(outputFolder_)) files.push_back(e.path());
        return files;
    }

    std::mutex failuresLock_;
    std::map<std::string, std::string> failures_;
};

TEST_F(WorkerDisturbed, AnInterruptAbandonsTheFilesUnderWayOnEveryThread) {
    settings_.pngCompression = 3;  // slow enough to be caught mid-file
    chooseFormat("png");
    for (const char* threads : {"1", "2"}) {
        ::setenv("PIXALTO_THREADS", threads, 1);
        inputs_.clear();
        queue(8, 1400);
        fs::remove_all(outputFolder_);
        fs::create_directory(outputFolder_);
        std::thread job = startNotingWorker();
        // Both threads have a file once the second one is taken.
        while (progressIndex() < (threads[0] == '2' ? 2 : 1)) std::this_thread::sleep_for(100us);
        std::this_thread::sleep_for(20ms);
        noteInterrupt(SIGINT);
        job.join();
        const int32_t converted = progress().resultCount;
        clearInterrupt();

        const std::vector<fs::path> files = outputFiles();
        EXPECT_LT(files.size(), 8u) << threads;
        EXPECT_EQ(static_cast<size_t>(converted), files.size()) << threads << ": counted what is in place";
        for (const fs::path& f : files) {
            EXPECT_FALSE(isTemporaryOutput(f)) << f;
            EXPECT_EQ(imageMagickSize(f.string()).width, 1400) << f;
        }
        EXPECT_TRUE(failures_.empty()) << "abandoned files are not reported as failed";
    }
}

TEST_F(WorkerDisturbed, OutputFolderRemovedOrTakenByAFileMidway) {
    for (const bool replaceByFile : {false, true}) {
        for (const char* threads : {"1", "2"}) {
            SCOPED_TRACE(std::string(threads) + (replaceByFile ? " taken by a file" : " removed"));
            ::setenv("PIXALTO_THREADS", threads, 1);
            inputs_.clear();
            failures_.clear();
            const std::vector<std::string> inputs = queue(6, 300);
            fs::remove_all(outputFolder_);
            fs::create_directory(outputFolder_);
            size_t before = 0;
            const int32_t converted = runDisturbedAfter(1, [&] {
                // Finished outputs only: a parallel run may hold finished
                // temporary files that go with the folder.
                for (const fs::path& f : outputFiles())
                    if (!isTemporaryOutput(f)) ++before;
                fs::remove_all(outputFolder_);
                if (replaceByFile) writeFile(outputFolder_.substr(0, outputFolder_.size() - 1), "a file");
            });
            // One thread has put its first file in place; several threads
            // hold theirs at the gate, unpublished.
            if (threads[0] == '1') {
                EXPECT_GE(before, 1u);
            }
            EXPECT_EQ(static_cast<size_t>(converted), before) << "the count stays honest";
            EXPECT_EQ(failures_.size(), inputs.size() - before);
            const std::string why = replaceByFile ? "Not a directory" : "No such file or directory";
            for (const auto& [input, reason] : failures_) {
                EXPECT_TRUE(reason.starts_with("cannot write " + outputFolder_)) << reason;
                EXPECT_TRUE(reason.ends_with(": " + why)) << reason;
            }
            fs::remove(outputFolder_.substr(0, outputFolder_.size() - 1));
        }
    }
    fs::create_directory(outputFolder_);
}

TEST_F(WorkerDisturbed, InputsRemovedOrTruncatedBeforeTheirTurn) {
    const std::vector<std::string> inputs = queue(4, 64);
    fs::remove(inputs[1]);
    fs::resize_file(inputs[2], 100);  // the header cut short
    EXPECT_EQ(runNotingWorker(), 2);
    EXPECT_EQ(failures_.size(), 2u);
    EXPECT_EQ(failures_[inputs[1]], "cannot read the file: No such file or directory");
    EXPECT_FALSE(failures_[inputs[2]].empty());
    EXPECT_EQ(outputFiles().size(), 2u);
}

TEST_F(WorkerDisturbed, AFullDiskFailsEachFileWithItsReason) {
    const std::vector<std::string> inputs = queue(3, 200);
    writeInput("tiny.pcx", encodePcx(pictureOfDepth(1, 8, 8)));
    EngineTest::queue(inputFolder_ + "tiny.pcx");
    for (const char* threads : {"1", "2"}) {
        ::setenv("PIXALTO_THREADS", threads, 1);
        failures_.clear();
        fs::remove_all(outputFolder_);
        fs::create_directory(outputFolder_);
        int32_t converted = 0;
        withFileSizeLimit(4096, [&] { converted = runNotingWorker(); });
        EXPECT_EQ(converted, 1) << threads << ": the small picture still fits";
        EXPECT_EQ(failures_.size(), 3u) << threads;
        for (const auto& [input, reason] : failures_) EXPECT_TRUE(reason.ends_with(": File too large")) << reason;
        EXPECT_EQ(outputFiles().size(), 1u) << threads;
    }
}

}  // namespace
}  // namespace pixalto::test
