#include "platform/temp_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <set>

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

}  // namespace pixalto
