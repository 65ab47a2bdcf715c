#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/paths.h"
#include "platform/temp_files.h"

namespace pixalto {

int64_t fileSizeOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return -1;
    if (S_ISDIR(st.st_mode)) return -2;
    return static_cast<int64_t>(st.st_size);
}

int openRegularFile(const std::string& path, uint64_t& size) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    size = static_cast<uint64_t>(st.st_size);
    return fd;
}

size_t readFileAt(int fd, uint64_t offset, char* into, size_t length) {
    size_t done = 0;
    while (done < length) {
        const ssize_t n = ::pread(fd, into + done, length - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    return done;
}

bool readWholeFile(const std::string& path, std::string& out, uint64_t maxBytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return false;
    }
    // Read straight into the result: one copy from the kernel, sized by the
    // file's length. A file that grows meanwhile is read on through a small
    // buffer, so the usual case never reallocates.
    std::string data(static_cast<size_t>(st.st_size), '\0');
    size_t filled = 0;
    char more[4096];
    for (;;) {
        const bool full = filled == data.size();
        const ssize_t n = full ? ::read(fd, more, sizeof more) : ::read(fd, data.data() + filled, data.size() - filled);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        if (full) {
            if (data.size() + static_cast<size_t>(n) > maxBytes) {
                ::close(fd);
                return false;
            }
            data.append(more, static_cast<size_t>(n));
        }
        filled += static_cast<size_t>(n);
    }
    data.resize(filled);
    ::close(fd);
    out = std::move(data);
    return true;
}

namespace {

// The first fresh temporary name in the folder of finalPath that take()
// manages to claim; "" when take() fails otherwise than on a name in use.
std::string claimNameBeside(const std::string& finalPath, const std::function<bool(const std::string&)>& take) {
    const std::string folder = folderPart(finalPath);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = folder + tempFileName();
        if (take(candidate)) return candidate;
        if (errno != EEXIST) return {};
    }
    return {};
}

}  // namespace

std::string createTempFileBeside(const std::string& finalPath) {
    return claimNameBeside(finalPath, [](const std::string& candidate) {
        const int fd = createTempFile(candidate, O_WRONLY, 0644);
        if (fd < 0) return false;
        ::close(fd);
        return true;
    });
}

std::string linkUnnamedFileBeside(int fd, const std::string& finalPath) {
    return claimNameBeside(finalPath,
                           [fd](const std::string& candidate) { return linkUnnamedFile(fd, candidate, true); });
}

bool commitTempFile(const std::string& tempPath, const std::string& finalPath) {
    return commitTempFile(tempPath, finalPath, {});
}

bool commitTempFile(const std::string& tempPath, const std::string& finalPath,
                    const std::function<bool(const struct stat& existing)>& mayReplace) {
    // Most outputs are new: a rename that never replaces anything puts them
    // in place without a look at the final name first. A file system that
    // cannot rename so (EINVAL) takes the way below, as does a name taken.
    if (::renameat2(AT_FDCWD, tempPath.c_str(), AT_FDCWD, finalPath.c_str(), RENAME_NOREPLACE) == 0) {
        forgetTempFile(tempPath);
        return true;
    }
    if (errno != EEXIST && errno != EINVAL && errno != ENOSYS) {
        removeTempFile(tempPath);
        return false;
    }
    struct stat old {};
    if (::stat(finalPath.c_str(), &old) == 0) {
        if (mayReplace && !mayReplace(old)) {
            removeTempFile(tempPath);
            return false;
        }
        // A file that is replaced keeps its permissions (a private settings
        // file stays private).
        if (S_ISREG(old.st_mode)) ::chmod(tempPath.c_str(), old.st_mode & 07777);
    }
    if (::rename(tempPath.c_str(), finalPath.c_str()) == 0) {
        forgetTempFile(tempPath);
        return true;
    }
    removeTempFile(tempPath);
    return false;
}

std::string writeTargetOf(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) return path;  // a dangling link is replaced
    std::string target = resolved;
    std::free(resolved);
    return target;
}

bool writeFileAtomically(const std::string& path, std::string_view bytes) {
    const std::string finalPath = writeTargetOf(path);
    const std::string temp = createTempFileBeside(finalPath);
    if (temp.empty()) return false;
    const int fd = ::open(temp.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    bool ok = fd >= 0;
    size_t done = 0;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else done += static_cast<size_t>(n);
    }
    if (fd >= 0) {
        if (ok && ::fsync(fd) != 0) ok = false;
        if (::close(fd) != 0) ok = false;
    }
    if (!ok) {
        removeTempFile(temp);
        return false;
    }
    return commitTempFile(temp, finalPath);
}

}  // namespace pixalto
