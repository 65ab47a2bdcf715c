// The exit statuses that --shard, --journal and --exit-status switch on, and
// the plain run that keeps exiting with 0.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/run_outputs.h"
#include "tests/support/test_support.h"

namespace pixalto {
namespace {

namespace fs = std::filesystem;
using test::RunResult;
using test::runPixalto;

class SchedulerStatus : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir / "good");
        test::makePcx(dir / "good" / "a.pcx", "red");
        fs::create_directories(dir / "bad");
        test::makePcx(dir / "bad" / "a.pcx", "red");
        test::writeFile(dir / "bad" / "b.pcx", "no picture");
        fs::create_directories(dir / "out");
    }
    test::TempDir dir;
};

TEST_F(SchedulerStatus, EachEndHasItsStatus) {
    // An output name taken by a folder cannot be created.
    fs::create_directories(dir / "blocked" / "a.png");
    struct Case {
        const char* what;
        const char* input;   // below the test folder
        const char* output;  // below the test folder
        std::vector<std::string> options;
        int status;
    };
    const std::vector<Case> cases = {
        {"plain run, all converted", "good", "out", {}, 0},
        {"plain run with a bad file", "bad", "out", {}, 0},
        {"plain run, missing output folder", "good", "none", {}, 0},
        {"plain run, option error", "good", "out", {"--wm-text"}, 0},
        {"all converted", "good", "out", {"--exit-status=sysexits"}, 0},
        {"a bad file", "bad", "out", {"--exit-status=sysexits"}, 65},
        {"a bad file in a shard", "bad", "out", {"--shard=0/1"}, 65},
        {"statuses switched off", "bad", "out", {"--shard=0/1", "--exit-status=zero"}, 0},
        {"option error", "good", "out", {"--shard=0/1", "--wm-text"}, 64},
        {"option error before the option", "good", "out", {"--wm-text", "--exit-status=sysexits"}, 64},
        {"shard out of range", "good", "out", {"--shard=2/2"}, 64},
        {"unknown exit status", "good", "out", {"--exit-status=maybe"}, 64},
        {"names from the picture", "good", "out", {"--shard=0/2", "--filename-mask=%width%"}, 64},
        {"missing output folder", "good", "none", {"--shard=0/1"}, 73},
        {"output name taken by a folder", "good", "blocked", {"--exit-status=sysexits"}, 73},
        {"journal in a missing folder", "good", "out", {"--journal=" + (dir / "none" / "j.jsonl").string()}, 73},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"-i", (dir / c.input).string(), "-o", (dir / c.output).string(), "-c", "png",
                                         "-q"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const RunResult r = runPixalto(args);
        EXPECT_EQ(r.exitCode, c.status) << c.what << ": " << r.out << r.err;
    }
}

TEST_F(SchedulerStatus, SigtermEndsAShardWithTheStatusToRetryAndCtrlCWithTheSignal) {
    test::writeNoisePictures(dir / "slow", 12);
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        fs::remove_all(dir / "out");
        fs::create_directories(dir / "out");
        test::RunOptions opts;
        opts.whileRunning = [&](int pid) {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (!test::anyFinishedOutput(dir / "out") && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            ::kill(pid, signal);
        };
        const RunResult r = runPixalto({"-i", (dir / "slow").string(), "-o", (dir / "out").string(), "-c", "png",
                                        "--png-compression=best", "--shard=0/1"},
                                       opts);
        if (signal == SIGINT) {
            EXPECT_EQ(r.signal, SIGINT);
        } else {
            EXPECT_EQ(r.exitCode, 75) << strsignal(signal);
        }
        test::expectOnlyFinishedOutputs(dir / "out", 12, strsignal(signal));
        EXPECT_EQ(r.out.find("Files converted"), std::string::npos) << strsignal(signal);
    }
}

}  // namespace
}  // namespace pixalto
