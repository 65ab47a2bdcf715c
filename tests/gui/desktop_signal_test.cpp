// The desktop ended by a signal (kill, Ctrl+C in its terminal, a closed
// terminal) as a process of its own on the offscreen platform: it leaves its
// event loop, saves its settings as a close does, removes its hand-over
// socket and ends by the signal (the guard goes with the process). A second
// signal during that cleanup ends it at once, yet still without the socket.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace pixalto::test {
namespace {

class DesktopSignal : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(runtime());
        fs::permissions(runtime(), fs::perms::owner_all, fs::perm_options::replace);
    }
    fs::path runtime() const { return dir.path() / "run"; }
    fs::path socket() const { return runtime() / "Pixalto 2.9.socket"; }
    fs::path settingsFile() const { return dir.path() / "config" / "Corvane" / "pixalto" / "config.ini"; }

    // Starts the desktop, waits for its socket and sends the signals one
    // right after the other. socketSeen: the socket was there to begin with.
    RunResult endBy(const std::vector<int>& signals, bool& socketSeen) {
        RunOptions opts;
        opts.env = {{"QT_QPA_PLATFORM", "offscreen"},
                    {"XDG_RUNTIME_DIR", runtime().string()},
                    {"XDG_CONFIG_HOME", (dir.path() / "config").string()}};
        opts.timeoutSeconds = 60;
        opts.whileRunning = [&](int pid) {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (!fs::exists(socket()) && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            socketSeen = fs::exists(socket());
            for (const int s : signals) ::kill(pid, s);
        };
        return runPixalto({}, opts);
    }

    TempDir dir;
};

TEST_F(DesktopSignal, EachSignalSavesRemovesTheSocketAndEndsByIt) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        fs::remove_all(dir.path() / "config");
        bool socketSeen = false;
        const RunResult r = endBy({signal}, socketSeen);
        ASSERT_TRUE(socketSeen) << signal << ": the desktop never listened: " << r.err;
        EXPECT_EQ(r.signal, signal) << "exit status " << r.exitCode << ": " << r.err;
        EXPECT_FALSE(fs::exists(socket())) << signal;
        // What a close saves, the window's state with the rest: the file is
        // written only on the way out.
        EXPECT_NE(readFile(settingsFile()).find("[Window]"), std::string::npos) << signal;
    }
}

TEST_F(DesktopSignal, ASecondSignalEndsAtOnceWithoutTheSocket) {
    bool socketSeen = false;
    // Two signals microseconds apart: whichever the process takes second
    // (pending together, the lower number comes first) finds the first one's
    // cleanup not yet begun.
    const RunResult r = endBy({SIGTERM, SIGHUP}, socketSeen);
    ASSERT_TRUE(socketSeen) << r.err;
    EXPECT_TRUE(r.signal == SIGTERM || r.signal == SIGHUP) << "exit status " << r.exitCode << ": " << r.err;
    // Ended at once: the cleanup never came to the save.
    EXPECT_FALSE(fs::exists(settingsFile()));
    EXPECT_FALSE(fs::exists(socket()));
}

}  // namespace
}  // namespace pixalto::test
