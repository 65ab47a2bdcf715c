#pragma once
// Writing the finished picture. Every writer goes through a temporary file in
// the destination folder that is renamed over the output only when the whole
// file was written: a failed save leaves no partial file and leaves an older
// output of the same name untouched.
#include <cstdio>
#include <functional>
#include <string>

namespace pixalto {

class WriteRecord;

// Claims tempPath (or, when that name is taken, another ASCII name beside
// outputPath, stored back into tempPath), lets write() fill the open file,
// and renames it to outputPath when write() and every flush and close
// succeeded. On failure the temporary file is removed. With an inputPath,
// an outputPath that names that very file (through a link or another
// spelling) is not replaced: the save fails.
bool writeThroughTempFile(const std::string& outputPath, std::string& tempPath,
                          const std::function<bool(std::FILE*)>& write, const std::string& inputPath = {});
// The same into an unnamed file of the output's folder (openUnnamedOutput),
// which it takes over: tempPath is its unnamedFilePath. The file gets a name
// only once it is complete, straight under outputPath when that is free, and
// vanishes with the process whatever ends it.
bool writeThroughUnnamedFile(const std::string& outputPath, int unnamedFd, const std::string& tempPath,
                             const std::function<bool(std::FILE*)>& write, const std::string& inputPath = {});
// While set, the files this thread writes note their bytes in record (one
// file at a time: the record is for the next file written); nullptr ends it.
void recordWritesOnThisThread(WriteRecord* record);
// The descriptor of the file behind a stream that one of the two above hands
// to its writer (fileno() of those streams is -1), or fileno() of another.
int streamDescriptor(std::FILE* file);
// An unnamed file in the folder of outputPath, or -1 where the file system or
// the system has none, or while a quarter of the process's descriptors are
// held by unnamed files waiting for their turn (then a named temporary file
// serves). closeUnnamedOutput lets go of one that was not written.
int openUnnamedOutput(const std::string& outputPath);
void closeUnnamedOutput(int fd);

// Why the last writeThroughTempFile on this thread failed: the error number
// of the file operation that failed, or 0 when the writer gave up by itself,
// the output would have replaced its input, or no file operation was
// reached. clearSaveError() before a save.
int lastSaveError();
void clearSaveError();
// The user's line for a save of outputPath that failed.
std::string saveFailureText(const std::string& outputPath);

// A finished output that is not yet in place: its temporary file, the name
// it is to be renamed to and the input it must not replace ("" for none).
// An unnamed file is held by its descriptor until it is put in place or
// discarded.
struct PendingCommit {
    std::string tempPath;
    std::string outputPath;
    std::string inputPath;
    int unnamedFd = -1;
};

// While a thread defers its commits, writeThroughTempFile leaves a finished
// temporary file where it is and records it in the slot instead of renaming
// it; the caller puts it in place later with commitTempFile. nullptr ends
// the deferral. Lets parallel conversions put their outputs in place in
// file order, after every lock of the save has been released.
void deferCommitsOnThisThread(PendingCommit* slot);
bool commitsDeferredOnThisThread();
// The slot this thread's commits are deferred to, or nullptr.
PendingCommit* deferredCommitSlot();
// Puts a deferred output in place (lastSaveError() tells why not).
bool commitPending(const PendingCommit& pending);
// Drops a deferred output: nothing of it stays.
void discardPending(const PendingCommit& pending);

}  // namespace pixalto
