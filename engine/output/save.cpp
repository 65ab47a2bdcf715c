#include "engine/output/save.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <memory>
#include <system_error>

#include "engine/output/write_record.h"
#include "platform/files.h"
#include "platform/interrupts.h"
#include "platform/paths.h"
#include "platform/temp_files.h"

namespace pixalto {

namespace {

// Opens the temporary file for reading and writing (some writers read back
// what they wrote), creating it exclusively so no other file is overwritten.
int claimTempFile(const std::string& outputPath, std::string& tempPath) {
    if (!tempPath.empty()) {
        const int fd = createTempFile(tempPath, O_RDWR, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    tempPath = createTempFileBeside(outputPath);
    if (tempPath.empty()) return -1;
    return ::open(tempPath.c_str(), O_RDWR | O_TRUNC | O_CLOEXEC);
}

thread_local PendingCommit* deferredCommit = nullptr;
thread_local int saveError = 0;
thread_local bool refusedOverInput = false;
std::atomic<int> unnamedHeld{0};  // unnamed files open, being written or waiting

void closeUnnamed(int fd) {
    ::close(fd);
    --unnamedHeld;
}

// Records errno (or EIO when a failed call left none) and gives false.
bool failWithErrno() {
    saveError = errno != 0 ? errno : EIO;
    return false;
}

// Renames the finished file into place. The one look at the file already
// there, right before the rename, tells both whether it is the input itself
// under another name and which permissions the replaced file passes on.
bool renameIntoPlace(const PendingCommit& pending) {
    errno = 0;
    bool refused = false;
    const auto mayReplace = [&pending, &refused](const struct stat& existing) {
        struct stat input {};
        refused = !pending.inputPath.empty() && ::stat(pending.inputPath.c_str(), &input) == 0 &&
                  input.st_dev == existing.st_dev && input.st_ino == existing.st_ino;
        return !refused;
    };
    if (commitTempFile(pending.tempPath, pending.outputPath, mayReplace)) return true;
    refusedOverInput = refused;
    if (!refused) return failWithErrno();
    saveError = 0;
    return false;
}

// An unnamed file takes a free output name by a link of its own; a name in
// use is replaced as by a temporary file, through a temporary name beside it.
bool putInPlace(const PendingCommit& pending) {
    if (pending.unnamedFd < 0) return renameIntoPlace(pending);
    errno = 0;
    bool placed = linkUnnamedFile(pending.unnamedFd, pending.outputPath);
    const bool taken = !placed && errno == EEXIST;
    PendingCommit named = pending;
    named.unnamedFd = -1;
    if (taken) named.tempPath = linkUnnamedFileBeside(pending.unnamedFd, pending.outputPath);
    const int error = errno;
    closeUnnamed(pending.unnamedFd);
    errno = error;
    if (taken && !named.tempPath.empty()) placed = renameIntoPlace(named);
    else if (!placed) failWithErrno();
    return placed;
}

}  // namespace

void deferCommitsOnThisThread(PendingCommit* slot) { deferredCommit = slot; }
bool commitsDeferredOnThisThread() { return deferredCommit != nullptr; }
PendingCommit* deferredCommitSlot() { return deferredCommit; }

bool commitPending(const PendingCommit& pending) {
    if (interrupted()) {
        discardPending(pending);
        saveError = EINTR;
        return false;
    }
    return putInPlace(pending);
}

void discardPending(const PendingCommit& pending) {
    if (pending.unnamedFd >= 0) closeUnnamed(pending.unnamedFd);
    else removeTempFile(pending.tempPath);
}

int openUnnamedOutput(const std::string& outputPath) {
    // A finished file that waits for its turn keeps its descriptor, where a
    // named one lets go of it: many threads must not use up the process's
    // descriptors so.
    static const int limit = [] {
        struct rlimit files {};
        const rlim_t soft = ::getrlimit(RLIMIT_NOFILE, &files) == 0 ? files.rlim_cur : 1024;
        return static_cast<int>(std::min<rlim_t>(soft / 4, 4096));
    }();
    if (unnamedHeld.fetch_add(1) >= limit) {
        --unnamedHeld;
        return -1;
    }
    const int fd = createUnnamedFile(folderPart(outputPath), 0666);
    if (fd < 0) --unnamedHeld;
    return fd;
}

void closeUnnamedOutput(int fd) { closeUnnamed(fd); }

int lastSaveError() { return saveError; }
void clearSaveError() {
    saveError = 0;
    refusedOverInput = false;
}

std::string saveFailureText(const std::string& outputPath) {
    if (refusedOverInput) return "output would replace its own input";
    if (saveError == 0) return "cannot write " + outputPath + ": the picture cannot be stored in this format";
    return "cannot write " + outputPath + ": " + std::error_code(saveError, std::generic_category()).message();
}

namespace {

// The stream a writer fills hands its bytes to write(2) called by name,
// where a stream of fdopen() calls the C library's internal entry: a
// library preloaded to watch or fault a process's file writes (auditing,
// fault injection in tests of whole runs) sees the pictures' bytes as it
// sees any other program's. With a record, the stream notes what it wrote.
struct OutputStream {
    int fd = -1;
    off64_t position = 0;
    WriteRecord* record = nullptr;
};

ssize_t streamRead(void* cookie, char* data, size_t size) {
    auto* stream = static_cast<OutputStream*>(cookie);
    ssize_t got;
    do got = ::read(stream->fd, data, size);
    while (got < 0 && errno == EINTR);
    if (got > 0) stream->position += got;
    return got;
}

ssize_t streamWrite(void* cookie, const char* data, size_t size) {
    auto* stream = static_cast<OutputStream*>(cookie);
    if (stream->record) stream->record->wrote(stream->fd, stream->position, data, size);
    size_t done = 0;
    while (done < size) {
        const ssize_t put = ::write(stream->fd, data + done, size - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) break;  // the stream sees the shortfall and sets its error
        done += static_cast<size_t>(put);
    }
    stream->position += static_cast<off64_t>(done);
    return static_cast<ssize_t>(done);
}

int streamSeek(void* cookie, off64_t* offset, int whence) {
    auto* stream = static_cast<OutputStream*>(cookie);
    const off64_t at = ::lseek64(stream->fd, *offset, whence);
    if (at < 0) return -1;
    stream->position = *offset = at;
    return 0;
}

int streamClose(void* cookie) { return ::close(static_cast<OutputStream*>(cookie)->fd); }

thread_local std::FILE* filledStream = nullptr;
thread_local int filledFd = -1;
thread_local WriteRecord* bytesRecord = nullptr;

// Lets write() fill the file through fd (which it closes) and puts the
// finished file in place, or hands it to the deferred slot; on failure
// nothing of it stays.
bool fillAndCommit(int fd, const PendingCommit& finished, const std::function<bool(std::FILE*)>& write) {
    OutputStream stream{fd, 0, bytesRecord};
    std::FILE* file = fd >= 0 ? ::fopencookie(&stream, "wb", {streamRead, streamWrite, streamSeek, streamClose}) : nullptr;
    if (!file) {
        failWithErrno();
        if (fd >= 0) ::close(fd);
        discardPending(finished);
        return false;
    }
    // Encoders hand over a few kilobytes at a time; a large buffer turns the
    // hundreds of small writes of a picture into a few.
    constexpr size_t kWriteBufferBytes = 256 * 1024;
    const std::unique_ptr<char[]> buffer(new char[kWriteBufferBytes]);
    std::setvbuf(file, buffer.get(), _IOFBF, kWriteBufferBytes);
    errno = 0;
    filledStream = file;
    filledFd = fd;
    bool ok = write(file);
    filledStream = nullptr;
    filledFd = -1;
    // An interrupted run abandons the file it was writing.
    if (interrupted()) {
        saveError = EINTR;
        ok = false;
    }
    // A writer that failed on a full disk or a file-size limit leaves the
    // stream's error set; one that gave up by itself does not.
    if (std::ferror(file)) ok = failWithErrno();
    else if (ok && std::fflush(file) != 0) ok = failWithErrno();
    if (std::fclose(file) != 0 && ok) ok = failWithErrno();
    if (ok && interrupted()) {
        saveError = EINTR;
        ok = false;
    }
    if (!ok) {
        discardPending(finished);
        return false;
    }
    if (deferredCommit) {
        *deferredCommit = finished;
        return true;
    }
    return putInPlace(finished);
}

}  // namespace

void recordWritesOnThisThread(WriteRecord* record) { bytesRecord = record; }

int streamDescriptor(std::FILE* file) { return file == filledStream ? filledFd : ::fileno(file); }

bool writeThroughTempFile(const std::string& outputPath, std::string& tempPath,
                          const std::function<bool(std::FILE*)>& write, const std::string& inputPath) {
    errno = 0;
    const int fd = claimTempFile(outputPath, tempPath);
    if (fd < 0) return failWithErrno();
    return fillAndCommit(fd, PendingCommit{tempPath, outputPath, inputPath}, write);
}

bool writeThroughUnnamedFile(const std::string& outputPath, int unnamedFd, const std::string& tempPath,
                             const std::function<bool(std::FILE*)>& write, const std::string& inputPath) {
    errno = 0;
    // The stream closes a descriptor of its own; the file lives on in
    // unnamedFd until it is named.
    const int fd = ::fcntl(unnamedFd, F_DUPFD_CLOEXEC, 0);
    return fillAndCommit(fd, PendingCommit{tempPath, outputPath, inputPath, unnamedFd}, write);
}

}  // namespace pixalto
