#pragma once
// Writing the finished picture. Every writer goes through a temporary file in
// the destination folder that is renamed over the output only when the whole
// file was written: a failed save leaves no partial file and leaves an older
// output of the same name untouched.
#include <cstdio>
#include <functional>
#include <string>

namespace pixalto {

// Claims tempPath (or, when that name is taken, another ASCII name beside
// outputPath, stored back into tempPath), lets write() fill the open file,
// and renames it to outputPath when write() and every flush and close
// succeeded. On failure the temporary file is removed.
bool writeThroughTempFile(const std::string& outputPath, std::string& tempPath,
                          const std::function<bool(std::FILE*)>& write);

// Why the last writeThroughTempFile on this thread failed: the error number
// of the file operation that failed, or 0 when the writer gave up by itself
// (or no file operation was reached). clearSaveError() before a save.
int lastSaveError();
void clearSaveError();
// The user's line for a save of outputPath that failed.
std::string saveFailureText(const std::string& outputPath);

// A finished output that is not yet in place: its temporary file and the name
// it is to be renamed to.
struct PendingCommit {
    std::string tempPath;
    std::string outputPath;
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

}  // namespace pixalto
