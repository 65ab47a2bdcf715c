// "Open with" while the program runs: a second start hands its files and
// folders to the listening desktop through the socket beside the guard and
// ends; an instance that does not listen (a console run) takes none, and the
// second start says so.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "platform/instance_channel.h"
#include "tests/engine/pcx_samples.h"
#include "tests/support/test_support.h"

namespace pixalto {
namespace {

namespace fs = std::filesystem;

const std::string kTaken = "pixalto: Pixalto 2.9 is already running; its window adds the files and folders given\n";
const std::string kNotTaken =
    "pixalto: Pixalto 2.9 is already running and takes no files now; the files and folders were not handed over\n";

// A private runtime folder (0700) whose guard is held, as by a running instance.
class OpenWith : public ::testing::Test {
protected:
    void SetUp() override {
        fs::permissions(runtime.path(), fs::perms::owner_all, fs::perm_options::replace);
        opts.env["XDG_RUNTIME_DIR"] = runtime.str();
        opts.workingDir = work.str();
        opts.timeoutSeconds = 60;
    }
    void holdGuard() {
        guard = ::open((runtime / "Pixalto 2.9.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(guard, 0);
        ASSERT_EQ(::flock(guard, LOCK_EX | LOCK_NB), 0);
    }
    void TearDown() override {
        if (guard >= 0) ::close(guard);
    }
    std::string socketPath() const { return (runtime / "Pixalto 2.9.socket").string(); }

    // What a listener received, waited for.
    std::vector<std::string> received() {
        std::unique_lock<std::mutex> hold(lock);
        arrived.wait_for(hold, std::chrono::seconds(10), [this] { return !paths.empty(); });
        return paths;
    }
    InstanceListener::Receiver collect() {
        return [this](std::vector<std::string> got) {
            std::lock_guard<std::mutex> hold(lock);
            paths.insert(paths.end(), got.begin(), got.end());
            arrived.notify_all();
        };
    }

    test::TempDir runtime, work;
    test::RunOptions opts;
    int guard = -1;
    std::mutex lock;
    std::condition_variable arrived;
    std::vector<std::string> paths;
};

TEST_F(OpenWith, ASecondStartHandsItsFilesAndFoldersToTheListeningDesktop) {
    holdGuard();
    InstanceListener listener(socketPath(), collect());
    ASSERT_TRUE(listener.listening());
    struct stat st {};
    ASSERT_EQ(::stat(socketPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    const test::RunResult r = runPixalto({"a.pcx", "/srv/pictures/", "line\nbreak.pcx"}, opts);
    EXPECT_EQ(r.err, kTaken);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.exitCode, 0);
    // Relative names are taken from the second start's folder.
    EXPECT_EQ(received(), (std::vector<std::string>{(work / "a.pcx").string(), "/srv/pictures/",
                                                      (work / "line\nbreak.pcx").string()}));
}

TEST_F(OpenWith, OnlyTheStartsThatWouldOpenTheWindowHandAnythingOver) {
    holdGuard();
    InstanceListener listener(socketPath(), collect());
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"-i", "a.pcx"}, {"--version", "a.pcx"}, {}, {"--jpg-quality=90"}}) {
        const test::RunResult r = runPixalto(args, opts);
        EXPECT_EQ(r.err, "pixalto: Pixalto 2.9 is already running; nothing was done\n") << args.size();
    }
    std::lock_guard<std::mutex> hold(lock);
    EXPECT_TRUE(paths.empty());
}

// A console run holds the guard but never listens: the files go nowhere, and
// the second start says so.
TEST_F(OpenWith, ARunningConsoleRunTakesNone) {
    const fs::path input = work / "in.pcx";
    test::writeFile(input, test::encodePcx(test::patternPicture(8, 8, 8, 3)));
    int keys[2];
    ASSERT_EQ(::pipe(keys), 0);
    const pid_t console = ::fork();
    if (console == 0) {
        ::dup2(keys[0], 0);
        ::close(keys[1]);
        ::setenv("XDG_RUNTIME_DIR", runtime.str().c_str(), 1);
        ::execl(PIXALTO_BINARY, PIXALTO_BINARY, "-q", "-p", "-i", input.c_str(), "-o", work.str().c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(keys[0]);
    // Converted, it waits for a key with the guard held.
    const fs::path output = work / "in.bmp";
    for (int i = 0; i < 600 && !fs::exists(output); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(fs::exists(output)) << "the console run did not convert";

    const test::RunResult r = runPixalto({"b.pcx"}, opts);
    EXPECT_EQ(r.err, kNotTaken);
    EXPECT_EQ(r.exitCode, 0);

    ::close(keys[1]);  // the key: the console run ends
    int status = 0;
    ASSERT_EQ(::waitpid(console, &status, 0), console);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// The socket's folder must be the user's alone: in one that others may
// enter, nobody listens and nothing is handed over.
TEST_F(OpenWith, NoDoorInAFolderOthersMayEnter) {
    fs::permissions(runtime.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec,
                    fs::perm_options::replace);
    holdGuard();
    InstanceListener listener(socketPath(), collect());
    EXPECT_FALSE(listener.listening());
    EXPECT_EQ(handOverPaths(socketPath(), {"/a.pcx"}), HandOver::NotTaken);
}

TEST(InstanceSocketPath, LivesBesideTheGuard) {
    const std::string inTmp = "/tmp/Pixalto 2.9-" + std::to_string(::getuid()) + "/Pixalto 2.9.socket";
    for (const auto& [runtime, expected] : std::vector<std::pair<const char*, std::string>>{
             {"/run/user/1234", "/run/user/1234/Pixalto 2.9.socket"}, {"", inTmp}, {nullptr, inTmp}}) {
        const test::ScopedEnv folder("XDG_RUNTIME_DIR", runtime);
        EXPECT_EQ(instanceSocketPath("Pixalto 2.9"), expected) << (runtime ? runtime : "(unset)");
    }
}

}  // namespace
}  // namespace pixalto
