#include "platform/instance_guard.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/paths.h"

namespace pixalto {

std::string runtimeFolder() {
    const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
    return runtimeDir ? runtimeDir : "";
}

std::string userTmpName(const std::string& title) {
    return "/tmp/" + title + "-" + std::to_string(static_cast<unsigned long>(::getuid()));
}

std::string instanceLockPath(const std::string& title) {
    const std::string folder = runtimeFolder();
    return folder.empty() ? userTmpName(title) + ".lock" : joinPath(folder, title + ".lock");
}

namespace {
int heldFd = -1;  // the open lock file while the guard is held
}  // namespace

bool acquireInstanceGuard(const std::string& title) {
    if (heldFd >= 0) return true;
    const std::string path = instanceLockPath(title);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    // A lock file that cannot be made (no runtime folder, no permission)
    // guards nothing: run unguarded rather than end without a word.
    if (fd < 0) return true;
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const bool heldElsewhere = errno == EWOULDBLOCK;
        ::close(fd);
        return !heldElsewhere;
    }
    heldFd = fd;  // the lock lasts until released or the process ends
    return true;
}

void releaseInstanceGuard() {
    if (heldFd < 0) return;
    ::close(heldFd);
    heldFd = -1;
}

}  // namespace pixalto
