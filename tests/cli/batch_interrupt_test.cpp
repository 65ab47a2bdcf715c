// A console run stopped by a signal leaves only finished outputs behind and
// dies by that signal, so that the shell sees 130 for Ctrl+C and 143 for kill
// and a loop around the program stops too.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/run_outputs.h"
#include "tests/support/test_support.h"

namespace pixalto {
namespace {

namespace fs = std::filesystem;
using test::RunOptions;
using test::RunResult;
using test::runPixalto;

class BatchInterrupt : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // 24 pictures of noise, large enough that a run takes a while.
        source_ = new test::TempDir;
        test::writeNoisePictures(source_->path(), 24);
    }
    static void TearDownTestSuite() { delete source_; }

    // Starts a run into a fresh output folder and sends the signal once the
    // first output is in place.
    RunResult interruptedRun(int signal, const char* threads) {
        fs::remove_all(dir.path() / "out");
        fs::create_directory(dir.path() / "out");
        const fs::path out = dir.path() / "out";
        RunOptions opts;
        opts.env["PIXALTO_THREADS"] = threads;
        opts.whileRunning = [this, out, signal](int pid) {
            lastPid_ = pid;
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (!test::anyFinishedOutput(out) && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            ::kill(pid, signal);
        };
        return runPixalto({"-i", source_->str(), "-o", out.string(), "-c", "png", "--png-compression=best"}, opts);
    }

    // Every file left in the output folder is a finished output that another
    // decoder reads in full.
    void expectOnlyFinishedOutputs(const std::string& what) {
        test::expectOnlyFinishedOutputs(dir.path() / "out", 24, what);
    }

    static test::TempDir* source_;
    test::TempDir dir;
    int lastPid_ = 0;  // of the run interrupted last
};

test::TempDir* BatchInterrupt::source_ = nullptr;

TEST_F(BatchInterrupt, ASignalLeavesOnlyFinishedOutputsAndEndsWithItsStatus) {
    for (const char* threads : {"1", "2"}) {
        for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
            const std::string what = std::string(strsignal(signal)) + " on " + threads + " thread(s)";
            const RunResult r = interruptedRun(signal, threads);
            EXPECT_EQ(r.signal, signal) << what << ", exit status " << r.exitCode;
            expectOnlyFinishedOutputs(what);
            // Whole lines only, and no summary of a run that did not finish.
            ASSERT_FALSE(r.out.empty()) << what;
            EXPECT_EQ(r.out.back(), '\n') << what;
            EXPECT_EQ(r.out.find("Files converted"), std::string::npos) << what;
            EXPECT_EQ(r.err, "") << what << ": no file is reported as failed";
        }
    }
}

// Killed outright in the middle of its saves, a run leaves its temporary
// files; the next run into the folder clears them away.
TEST_F(BatchInterrupt, TheNextRunClearsTheTemporaryFilesOfAKilledRun) {
    const RunResult killed = interruptedRun(SIGKILL, "2");
    ASSERT_EQ(killed.signal, SIGKILL);
    const fs::path out = dir.path() / "out";
    const auto temporaries = [&out] {
        std::vector<std::string> names;
        for (const std::string& name : test::fileNamesIn(out))
            if (name.starts_with(".pixalto-")) names.push_back(name);
        return names;
    };
    // Two threads were writing when the first output appeared; should the
    // kill have come between two saves, leave one as a killed save would.
    if (temporaries().empty()) test::writeFile(out / test::tempFileNameOfProcess(lastPid_), "partial");
    ASSERT_FALSE(temporaries().empty());

    const RunResult next =
        runPixalto({"-i", (source_->path() / test::fileNamesIn(source_->path()).front()).string(), "-o",
                    out.string(), "-c", "bmp"});
    EXPECT_EQ(next.exitCode, 0) << next.err;
    EXPECT_EQ(temporaries(), std::vector<std::string>{});
}

}  // namespace
}  // namespace pixalto
