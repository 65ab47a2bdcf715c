// The progress line on a terminal: its text, and that it appears only on a
// terminal stderr, is erased at the end and leaves the printed lines alone.
#include "cli/console_progress.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace pixalto {
namespace {

// Only the file name of the path is shown; a time of -1 ms shows as --:--:-- and 2000 ms as
// 00:00:02. A 200-character name must be cut so the line stays shorter than the column count, with
// the [12/100] prefix kept even at 10 columns.
TEST(ConsoleProgressTest, LineShowsCountFileAndTimeLeft) {
    EXPECT_EQ(progressLineText(1, 4, "/pics/a/photo.pcx", -1, 80), "[1/4] photo.pcx  --:--:-- left");
    EXPECT_EQ(progressLineText(3, 4, "/pics/b.pcx", 2000, 80), "[3/4] b.pcx  00:00:02 left");
    const std::string longName(200, 'x');
    for (int columns : {10, 30, 80}) {
        const std::string text = progressLineText(12, 100, "/p/" + longName + ".pcx", 5000, columns);
        EXPECT_LT(static_cast<int>(text.size()), columns) << text;
        EXPECT_EQ(text.rfind("[12/100]", 0), 0u) << text;
    }
}

TEST(ConsoleProgressTest, TimeLeftFollowsThePaceOfFinishedFiles) {
    struct Case {
        const char* what;
        RunFigures figures;
        int64_t left;
    };
    // With 1000 of 4000 bytes done in 10000 ms, the other 3000 bytes take 30000 ms, and 4000 ms
    // since the last finish bring that to 26000. With 100 of 10100 bytes in 1000 ms the result is
    // 100000, and with 2 of 4 files in 2000 ms it is 2000. In the last case, 5e12 × 3.6e6 = 1.8e19
    // if multiplied first, which is past the int64 limit of about 9.2e18.
    const Case cases[] = {
        {"nothing finished yet", {.totalFiles = 4, .totalBytes = 400}, -1},
        // Two threads start two large files at once: no figure until one
        // ends, then the pace of the whole run, not of the time so far.
        {"two files started, none ended, long after", {.totalFiles = 24, .totalBytes = 2400, .sinceLastFinish = 0},
         -1},
        {"by bytes: a quarter done in 10 s", {4, 4000, 1, 1000, 10000, 0}, 30000},
        {"by bytes: the time since counts as spent", {4, 4000, 1, 1000, 10000, 4000}, 26000},
        {"by bytes: a small file first does not make large ones quick", {3, 10100, 1, 100, 1000, 0}, 100000},
        {"sizes not known yet: by files", {4, 0, 2, 0, 2000, 0}, 2000},
        {"all finished", {4, 400, 4, 400, 9000, 500}, 0},
        {"longer than expected: never below zero", {4, 400, 1, 100, 1000, 60000}, 0},
        {"a million files of 10 MB over hours stays exact", {1000000, 10000000000000, 500000, 5000000000000,
                                                             3600000, 0}, 3600000},
    };
    for (const Case& c : cases) EXPECT_EQ(estimateMillisLeft(c.figures), c.left) << c.what;
}

// terminal is all that was read from the master side, which is what the child wrote to stderr;
// exitCode stays -1 when waitpid fails.
struct SplitRun {
    bool terminalOpened = false;  // false: no pseudo-terminal could be opened
    int exitCode = -1;            // exit status, or 128 + signal number
    std::string out;
    std::string terminal;
};

// Runs the program with stdout on a pipe and stderr on a terminal.
SplitRun runWithTerminalStderr(const std::vector<std::string>& args) {
    SplitRun result;
    int master = -1, slave = -1;
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return result;
    result.terminalOpened = true;
    int outPipe[2];
    if (::pipe(outPipe) != 0) return result;
    // Fresh XDG runtime and config folders keep the child away from the user's own.
    test::TempDir runtime, config;
    const std::string runtimeEnv = "XDG_RUNTIME_DIR=" + runtime.str();
    const std::string configEnv = "XDG_CONFIG_HOME=" + config.str();
    std::vector<std::string> argvStore = {PIXALTO_BINARY};
    argvStore.insert(argvStore.end(), args.begin(), args.end());
    const pid_t pid = ::fork();
    if (pid == 0) {
        // In the child, stdin comes from /dev/null, stdout goes into the pipe and stderr onto the
        // terminal. The putenv strings live in the parent's frame and stay valid in the child
        // until execv copies the environment; 127 is the exit code when execv fails.
        const int devnull = ::open("/dev/null", O_RDONLY);
        ::dup2(devnull, 0);
        ::dup2(outPipe[1], 1);
        ::dup2(slave, 2);
        ::close(outPipe[0]);
        ::close(master);
        ::putenv(const_cast<char*>(runtimeEnv.c_str()));
        ::putenv(const_cast<char*>(configEnv.c_str()));
        std::vector<char*> argv;
        for (auto& a : argvStore) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(outPipe[1]);
    ::close(slave);
    // The parent has closed its own pipe write end and slave, so end of file reaches the read side
    // once the child is done; a kept write end would hold the loop until the 20-second poll
    // timeout.
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {master, POLLIN, 0}};
    bool outOpen = true;
    while (outOpen) {
        // Stops on a poll error or after 20 seconds without output.
        if (::poll(fds, 2, 20000) <= 0) break;
        for (int i = 0; i < 2; ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buf[4096];
            const ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
            // A read of zero or less ends stdout; on the terminal side it sets the descriptor to
            // -1, which poll then ignores.
            if (n > 0) (i == 0 ? result.out : result.terminal).append(buf, static_cast<size_t>(n));
            else if (i == 0) outOpen = false;
            else fds[1].fd = -1;  // terminal side closed
        }
    }
    // A normal exit gives its status, and a kill by signal 9 gives 137.
    int status = 0;
    if (::waitpid(pid, &status, 0) == pid)
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // Whatever the terminal still holds.
    for (;;) {
        // Output written just before the child exited may still wait on the master side; 50 ms
        // polls collect it until nothing comes or the read fails.
        pollfd p{master, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) break;
        char buf[4096];
        const ssize_t n = ::read(master, buf, sizeof buf);
        if (n <= 0) break;
        result.terminal.append(buf, static_cast<size_t>(n));
    }
    ::close(outPipe[0]);
    ::close(master);
    return result;
}

// The same three inputs are converted with stderr on a terminal and fully redirected: stdout must
// match, and only the terminal run may show progress.
TEST(ConsoleProgressTest, TerminalGetsTheLineAndStdoutStaysAsRedirected) {
    test::TempDir dir;
    fs::create_directories(dir / "in");
    fs::create_directories(dir / "out");
    for (const char* name : {"a", "b", "c"}) {
        const std::string command = "convert -size 40x30 xc:red '" + (dir / "in" / name).string() + ".pcx'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    const std::vector<std::string> args = {"-i", (dir / "in").string(), "-o", (dir / "out").string(), "-c", "png"};
    const SplitRun onTerminal = runWithTerminalStderr(args);
    if (!onTerminal.terminalOpened) GTEST_SKIP() << "no pseudo-terminal available";
    ASSERT_EQ(onTerminal.exitCode, 0);
    const test::RunResult redirected = test::runPixalto(args);

    EXPECT_EQ(onTerminal.out, redirected.out);
    EXPECT_NE(onTerminal.out.find("Files converted: 3 of 3"), std::string::npos) << onTerminal.out;
    EXPECT_EQ(redirected.err, "");
    // "/3] " ends the [i/3] prefix of a progress line.
    EXPECT_NE(onTerminal.terminal.find("/3] "), std::string::npos) << onTerminal.terminal;
    // The last thing drawn erases the line.
    const std::string erase = "\r\x1B[K";
    // \r returns to column 0 and ESC [K clears to the end of the line, so the terminal text must
    // end with exactly those bytes.
    ASSERT_GE(onTerminal.terminal.size(), erase.size());
    EXPECT_EQ(onTerminal.terminal.substr(onTerminal.terminal.size() - erase.size()), erase);

    // Quiet and debug runs draw nothing.
    for (const char* flag : {"-q", "-d"}) {
        std::vector<std::string> more = args;
        more.push_back(flag);
        // With -q or -d the terminal must stay empty, while stdout matches the redirected run.
        const SplitRun run = runWithTerminalStderr(more);
        ASSERT_TRUE(run.terminalOpened);
        EXPECT_EQ(run.exitCode, 0) << flag;
        EXPECT_EQ(run.out, test::runPixalto(more).out) << flag;
        EXPECT_EQ(run.terminal, "") << flag;
    }
}

}  // namespace
}  // namespace pixalto
