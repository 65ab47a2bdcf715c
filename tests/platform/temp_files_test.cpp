// The temporary files being written: entered when created, forgotten when
// renamed into place or removed, and removed by the exit of the process
// wherever they were left, after which no new one can be created.
#include "platform/temp_files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/files.h"
#include "tests/support/run_outputs.h"
#include "tests/support/test_support.h"

namespace pixalto {
namespace {

namespace fs = std::filesystem;

constexpr const char* kChildFolder = "PIXALTO_TEMP_FILES_CHILD";

bool pending(const std::string& path) {
    const std::vector<std::string> all = pendingTempFiles();
    return std::find(all.begin(), all.end(), path) != all.end();
}

TEST(TempFiles, AFileIsPendingFromItsCreationUntilItIsRenamedOrRemoved) {
    test::TempDir dir;
    const std::string temp = (dir / "pixaltoabc.png").string();
    const int fd = createTempFile(temp, O_RDWR, 0666);
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_TRUE(pending(temp));

    // A name that is taken is neither opened nor entered a second time.
    errno = 0;
    EXPECT_EQ(createTempFile(temp, O_RDWR, 0666), -1);
    EXPECT_EQ(errno, EEXIST);
    const std::vector<std::string> all = pendingTempFiles();
    EXPECT_EQ(std::count(all.begin(), all.end(), temp), 1);

    ASSERT_TRUE(commitTempFile(temp, (dir / "out.png").string()));
    EXPECT_FALSE(pending(temp)) << "renamed into place";

    // Removed by the writer that gave up; a rename that fails removes it too.
    const std::string beside = createTempFileBeside((dir / "out.png").string());
    ASSERT_TRUE(fs::path(beside).filename().string().starts_with(".pixalto-")) << beside;
    EXPECT_TRUE(pending(beside));
    removeTempFile(beside);
    EXPECT_FALSE(pending(beside));
    EXPECT_FALSE(fs::exists(beside));

    const std::string failing = createTempFileBeside((dir / "out.png").string());
    EXPECT_TRUE(pending(failing));
    errno = 0;
    EXPECT_FALSE(commitTempFile(failing, (dir / "missing" / "out.png").string()));
    EXPECT_EQ(errno, ENOENT) << "the rename's error reaches the caller";
    EXPECT_FALSE(pending(failing));

    ASSERT_TRUE(writeFileAtomically((dir / "list.txt").string(), "a\n"));
    for (const std::string& path : pendingTempFiles()) EXPECT_FALSE(path.starts_with(dir.str())) << path;
    EXPECT_EQ(test::fileNamesIn(dir.path()), (std::vector<std::string>{"list.txt", "out.png"}));
}

// The program that exits: one output put in place, one temporary file left
// by a writer that stopped, one written on another thread until the end;
// exit() while it writes. A handler run after the clean-up (handlers run in
// the reverse order of their installation) tries to start another file and
// notes whether it was refused.
std::string childFolder;

void probeAfterCleanUp() {
    const int fd = createTempFile(childFolder + "/pixaltolate.png", O_RDWR, 0666);
    const char* verdict = fd < 0 && errno == ECANCELED ? "refused" : "created";
    const int report = ::open((childFolder + ".report").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (report >= 0) {
        (void)!::write(report, verdict, std::char_traits<char>::length(verdict));
        ::close(report);
    }
}

[[noreturn]] void exitWhileWriting() {
    std::atexit(probeAfterCleanUp);
    const std::string out = childFolder + "/done.png";
    const int done = createTempFile(childFolder + "/pixaltodone.png", O_RDWR, 0666);
    if (done < 0 || ::write(done, "ok", 2) != 2 || ::close(done) != 0 ||
        !commitTempFile(childFolder + "/pixaltodone.png", out))
        std::_Exit(3);
    if (createTempFileBeside(out).empty()) std::_Exit(3);

    std::atomic<bool> writing{false};
    std::thread([&writing] {
        const int fd = createTempFile(childFolder + "/pixaltowriting.png", O_RDWR, 0666);
        if (fd < 0) std::_Exit(3);
        const std::string block(64 * 1024, 'x');
        for (;;) {
            if (::write(fd, block.data(), block.size()) < 0) std::_Exit(3);
            writing = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }).detach();
    while (!writing) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::exit(1);
}

// Runs the exiting program when this test program was started as it.
const bool childRan = [] {
    if (const char* folder = std::getenv(kChildFolder)) {
        childFolder = folder;
        exitWhileWriting();
    }
    return false;
}();

TEST(TempFiles, ExitRemovesEveryFileStillBeingWrittenAndRefusesNewOnes) {
    ASSERT_FALSE(childRan);
    test::TempDir dir;
    const fs::path out = dir / "out";
    fs::create_directories(out);
    test::RunOptions opts;
    opts.binary = fs::read_symlink("/proc/self/exe").string();
    opts.env = {{kChildFolder, out.string()}};
    opts.timeoutSeconds = 30;
    const test::RunResult r = test::runPixalto({}, opts);
    ASSERT_EQ(r.exitCode, 1) << r.err;
    EXPECT_EQ(test::fileNamesIn(out), std::vector<std::string>{"done.png"});
    EXPECT_EQ(test::readFile(out / "done.png"), "ok");
    EXPECT_EQ(test::readFile(dir / "out.report"), "refused");
}

// The id of a process that has ended (and been reaped).
pid_t endedProcess() {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

TEST(TempFiles, OnlyThoseOfEndedProcessesOfThisMachineAreSweptAway) {
    test::TempDir dir;
    const pid_t live = ::fork();  // a process that lives through the sweep
    if (live == 0) {
        ::pause();
        ::_exit(0);
    }
    const pid_t ended = endedProcess();
    const std::string stale = test::tempFileNameOfProcess(ended);
    const std::string keep[] = {
        test::tempFileNameOfProcess(::getpid()),                           // this process's own
        test::tempFileNameOfProcess(live),                                 // another live process's
        ".pixalto-other-host-" + std::to_string(ended) + "-0badcafe.tmp",  // another machine's
        ".pixalto-" + std::to_string(ended) + "-3.tmp",  // an older version's: whose is unknown
        "picture.png",
        "x" + stale,
    };
    for (const std::string& name : keep) test::writeFile((dir / name).string(), "kept");
    test::writeFile((dir / stale).string(), "left by a killed run");
    fs::create_directory(dir / test::tempFileNameOfProcess(endedProcess()));  // a folder is no temporary file

    EXPECT_EQ(removeStaleTempFiles(dir.str()), 1);
    ::kill(live, SIGKILL);
    ::waitpid(live, nullptr, 0);

    EXPECT_FALSE(fs::exists(dir / stale));
    for (const std::string& name : keep) EXPECT_TRUE(fs::exists(dir / name)) << name;
    EXPECT_EQ(test::fileNamesIn(dir.path()).size(), std::size(keep) + 1);
}

}  // namespace
}  // namespace pixalto
