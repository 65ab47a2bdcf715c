#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace pixalto::test {

TempDir::TempDir() {
    std::random_device rd;
    for (;;) {
        path_ = fs::temp_directory_path() / ("pixalto-test-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
        std::error_code ec;
        if (fs::create_directory(path_, ec)) break;
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    // Folders made read-only by a test must become writable to be removed.
    for (auto it = fs::recursive_directory_iterator(path_, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_directory(ec) && !it->is_symlink(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::remove_all(path_, ec);
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
        ::setenv(name, value, 1);
    else
        ::unsetenv(name);
}

ScopedEnv::~ScopedEnv() {
    if (old_)
        ::setenv(name_.c_str(), old_->c_str(), 1);
    else
        ::unsetenv(name_.c_str());
}

void makePcx(const fs::path& path, const std::string& color, const std::string& size) {
    const std::string command = "convert -size " + size + " 'xc:" + color + "' '" + path.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string sharedFixtures() {
    const char* dir = PIXALTO_SHARED_FIXTURES;
    std::error_code ec;
    return fs::is_directory(dir, ec) ? std::string(dir) : std::string();
}

RunResult runPixalto(const std::vector<std::string>& args, const RunOptions& opts) {
    TempDir runtimeDir;
    TempDir configDir;
    // A runtime folder is private to its user; Qt warns about any other mode.
    fs::permissions(runtimeDir.path(), fs::perms::owner_all, fs::perm_options::replace);
    int inPipe[2], outPipe[2], errPipe[2];
    if (pipe(inPipe) || pipe(outPipe) || pipe(errPipe)) return {};

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("XDG_RUNTIME_DIR=", 0) == 0 || entry.rfind("XDG_CONFIG_HOME=", 0) == 0) continue;
        // Nor does it talk to the session bus of whoever runs the tests: the
        // bus address below points into the private runtime folder, where no
        // bus listens.
        if (entry.rfind("DBUS_SESSION_BUS_ADDRESS=", 0) == 0) continue;
        // No window opens unless the test gives a display.
        if (entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("WAYLAND_DISPLAY=", 0) == 0 ||
            entry.rfind("QT_QPA_PLATFORM=", 0) == 0)
            continue;
        bool overridden = false;
        for (const auto& [k, v] : opts.env)
            if (entry.rfind(k + "=", 0) == 0) overridden = true;
        if (!overridden) env.push_back(entry);
    }
    if (!opts.env.count("XDG_RUNTIME_DIR")) env.push_back("XDG_RUNTIME_DIR=" + runtimeDir.str());
    if (!opts.env.count("XDG_CONFIG_HOME")) env.push_back("XDG_CONFIG_HOME=" + configDir.str());
    if (!opts.env.count("DBUS_SESSION_BUS_ADDRESS"))
        env.push_back("DBUS_SESSION_BUS_ADDRESS=unix:path=" + runtimeDir.str() + "/bus");
    for (const auto& [k, v] : opts.env) env.push_back(k + "=" + v);

    const std::string binary = opts.binary.empty() ? std::string(PIXALTO_BINARY) : opts.binary;
    std::vector<std::string> argvStore = {binary};
    argvStore.insert(argvStore.end(), args.begin(), args.end());

    if (opts.runAsUser >= 0 && geteuid() == 0)
        for (const TempDir* own : {&runtimeDir, &configDir})
            if (chown(own->str().c_str(), static_cast<uid_t>(opts.runAsUser), static_cast<gid_t>(opts.runAsUser)) != 0)
                ADD_FAILURE() << "cannot give " << own->str() << " to user " << opts.runAsUser;

    const pid_t pid = fork();
    if (pid == 0) {
        if (opts.runAsUser >= 0 && geteuid() == 0) {
            const auto user = static_cast<uid_t>(opts.runAsUser);
            if (setgroups(0, nullptr) != 0 || setgid(user) != 0 || setuid(user) != 0) _exit(126);
        }
        dup2(inPipe[0], 0);
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        for (int fd : {inPipe[0], inPipe[1], outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) close(fd);
        if (!opts.workingDir.empty() && chdir(opts.workingDir.c_str()) != 0) _exit(127);
        std::vector<char*> argv, envp;
        for (auto& a : argvStore) argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(inPipe[0]);
    close(outPipe[1]);
    close(errPipe[1]);
    signal(SIGPIPE, SIG_IGN);
    if (!opts.stdinText.empty()) {
        ssize_t ignored = write(inPipe[1], opts.stdinText.data(), opts.stdinText.size());
        (void)ignored;
    }
    close(inPipe[1]);
    std::thread watcher;
    if (opts.whileRunning) watcher = std::thread(opts.whileRunning, static_cast<int>(pid));

    RunResult result;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(opts.timeoutSeconds);
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    int open = 2;
    bool killed = false;
    while (open > 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            killed = true;
            break;
        }
        if (poll(fds, 2, 100) <= 0) continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buf[65536];
            const ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n <= 0) {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            } else {
                (i == 0 ? result.out : result.err).append(buf, static_cast<size_t>(n));
            }
        }
    }
    for (auto& f : fds)
        if (f.fd >= 0) close(f.fd);
    int status = 0;
    waitpid(pid, &status, 0);
    if (watcher.joinable()) watcher.join();
    if (killed) ADD_FAILURE() << "pixalto did not end within " << opts.timeoutSeconds << " s";
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    else result.exitCode = WEXITSTATUS(status);
    return result;
}

}  // namespace pixalto::test
