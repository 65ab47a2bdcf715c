#include "platform/temp_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <string_view>

namespace pixalto {

namespace {

struct Registry {
    std::mutex lock;
    std::set<std::string> paths;
    bool closed = false;         // the process is exiting
    bool hookInstalled = false;
};

// Never destroyed: threads still saving while the process exits may reach it
// after the static objects are gone.
Registry& registry() {
    static Registry* const r = new Registry;
    return *r;
}

// Runs at exit(), before the static objects that were made before the first
// temporary file are destroyed.
void removeAllAtExit() {
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    r.closed = true;
    for (const std::string& path : r.paths) ::unlink(path.c_str());
    r.paths.clear();
}

}  // namespace

int createTempFile(const std::string& path, int accessFlags, mode_t mode) {
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    if (r.closed) {
        errno = ECANCELED;
        return -1;
    }
    if (!r.hookInstalled) r.hookInstalled = std::atexit(removeAllAtExit) == 0;
    const int fd = ::open(path.c_str(), accessFlags | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0) r.paths.insert(path);
    return fd;
}

int createUnnamedFile(const std::string& folder, mode_t mode) {
    // Without /proc an unnamed file could not be named later (linkat with
    // AT_EMPTY_PATH needs a privilege): it is not made at all then.
    static const bool procShown = ::access("/proc/self/fd", X_OK) == 0;
    if (!procShown) {
        errno = EOPNOTSUPP;
        return -1;
    }
    Registry& r = registry();
    {
        std::lock_guard<std::mutex> guard(r.lock);
        if (r.closed) {
            errno = ECANCELED;
            return -1;
        }
    }
    return ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
}

std::string unnamedFilePath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

bool linkUnnamedFile(int fd, const std::string& path, bool asTemporary) {
    const auto link = [fd, &path] {
        return ::linkat(AT_FDCWD, unnamedFilePath(fd).c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
    };
    if (!asTemporary) return link();
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    if (r.closed) {
        errno = ECANCELED;
        return false;
    }
    if (!r.hookInstalled) r.hookInstalled = std::atexit(removeAllAtExit) == 0;
    if (!link()) return false;
    r.paths.insert(path);
    return true;
}

// Both keep errno as it was: callers report the error that made them give up.
void forgetTempFile(const std::string& path) {
    const int saved = errno;
    Registry& r = registry();
    {
        std::lock_guard<std::mutex> guard(r.lock);
        r.paths.erase(path);
    }
    errno = saved;
}

void removeTempFile(const std::string& path) {
    const int saved = errno;
    ::unlink(path.c_str());
    forgetTempFile(path);
    errno = saved;
}

std::vector<std::string> pendingTempFiles() {
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    return {r.paths.begin(), r.paths.end()};
}

namespace {

constexpr std::string_view kTempPrefix = ".pixalto-";
constexpr std::string_view kTempSuffix = ".tmp";

// This machine's name as a file name part: letters, digits, '.' and '-'.
const std::string& hostPart() {
    static const std::string host = [] {
        char name[256] = {};
        if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return std::string("localhost");
        std::string part;
        for (const char* c = name; *c && part.size() < 64; ++c) {
            const bool plain = std::isalnum(static_cast<unsigned char>(*c)) || *c == '.' || *c == '-';
            part.push_back(plain ? *c : '_');
        }
        return part;
    }();
    return host;
}

// The process id of a temporary file of this machine, or 0 for any other
// name (another machine's, an older version's, not a temporary file).
pid_t ownerOfTempFile(std::string_view name) {
    if (!name.starts_with(kTempPrefix) || !name.ends_with(kTempSuffix)) return 0;
    name.remove_prefix(kTempPrefix.size());
    name.remove_suffix(kTempSuffix.size());
    // HOST-PID-RANDOM, read from the right: the host may hold '-'.
    const size_t randomDash = name.rfind('-');
    if (randomDash == std::string_view::npos || randomDash == 0) return 0;
    const size_t pidDash = name.rfind('-', randomDash - 1);
    if (pidDash == std::string_view::npos || name.substr(0, pidDash) != hostPart()) return 0;
    const std::string_view digits = name.substr(pidDash + 1, randomDash - pidDash - 1);
    if (digits.empty() || digits.size() > 9) return 0;
    pid_t pid = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return 0;
        pid = pid * 10 + (c - '0');
    }
    return pid;
}

}  // namespace

std::string tempFileName() {
    static std::mutex lock;
    static std::mt19937 random{std::random_device{}()};
    uint32_t part;
    {
        std::lock_guard<std::mutex> guard(lock);
        part = static_cast<uint32_t>(random());
    }
    char tail[48];
    std::snprintf(tail, sizeof tail, "-%d-%08x", static_cast<int>(::getpid()), part);
    return std::string(kTempPrefix) + hostPart() + tail + std::string(kTempSuffix);
}

int removeStaleTempFiles(const std::string& folder) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return 0;
    int removed = 0;
    const pid_t self = ::getpid();
    while (const dirent* entry = ::readdir(dir)) {
        const pid_t owner = ownerOfTempFile(entry->d_name);
        // kill(pid, 0) tells whether the process exists without touching it;
        // EPERM means it exists under another user.
        if (owner <= 0 || owner == self || ::kill(owner, 0) == 0 || errno != ESRCH) continue;
        std::string path = folder;
        if (!path.empty() && path.back() != '/') path.push_back('/');
        path += entry->d_name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(path.c_str()) == 0) ++removed;
    }
    ::closedir(dir);
    return removed;
}

}  // namespace pixalto
