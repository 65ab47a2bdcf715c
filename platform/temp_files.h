#pragma once
// The temporary files this process is writing. A temporary file is created
// and entered here under one lock, and leaves when it is renamed into place
// or removed. However the process ends through exit() - main returning, or a
// library giving up, as Qt does when the X server goes away at the end of a
// session - a hook removes every file still here, and from then on no
// temporary file can be created: a save on another thread fails instead of
// leaving a partial file behind. A file another thread still writes to is
// removed all the same; its later rename fails.
#include <sys/types.h>

#include <string>
#include <vector>

namespace pixalto {

// Creates path exclusively (O_CREAT | O_EXCL | O_CLOEXEC added to
// accessFlags) and enters it. The open descriptor, or -1 with errno set:
// ECANCELED once the process is on its way out.
int createTempFile(const std::string& path, int accessFlags, mode_t mode);

// Opens a file without a name in the folder (O_TMPFILE), for reading and
// writing: nothing of it is seen until linkUnnamedFile names it, and it
// vanishes with its last descriptor, however the process ends. -1 with
// errno set when the folder's file system or the system cannot (or, with
// ECANCELED, once the process is on its way out).
int createUnnamedFile(const std::string& folder, mode_t mode);

// The name under which the process itself opens the unnamed file again
// ("/proc/self/fd/N").
std::string unnamedFilePath(int fd);

// Gives the unnamed file the name path, which must be free (EEXIST
// otherwise). False with errno set. As a temporary name, path is entered as
// createTempFile enters its files.
bool linkUnnamedFile(int fd, const std::string& path, bool asTemporary = false);

// The file is no longer temporary (renamed into place) or is gone.
void forgetTempFile(const std::string& path);

// Removes a temporary file and forgets it.
void removeTempFile(const std::string& path);

// The temporary files entered and not yet forgotten, in no set order.
std::vector<std::string> pendingTempFiles();

// A fresh name for a temporary file that says whose it is:
// ".pixalto-HOST-PID-RANDOM.tmp", hidden, with this machine's name (folders
// may be shared between machines), this process's id and a random part.
std::string tempFileName();

// Removes from the folder (not below it) the temporary files that a process
// of this machine left when it was killed or the power went: those whose
// process no longer exists. Files of live processes, of other machines, and
// every other file stay. Returns the number removed.
int removeStaleTempFiles(const std::string& folder);

}  // namespace pixalto
