#pragma once
// Single-instance guard: an exclusive lock on a file named after the product
// title, held for the life of the process. The kernel releases it on any exit,
// so a crash leaves no stale guard behind.
#include <string>

namespace pixalto {

// The user's runtime folder ($XDG_RUNTIME_DIR), or "" when that variable is
// unset or empty.
std::string runtimeFolder();
// "/tmp/<title>-<uid>": the per-user name of the program's files where there
// is no runtime folder.
std::string userTmpName(const std::string& title);

// "$XDG_RUNTIME_DIR/<title>.lock", or "/tmp/<title>-<uid>.lock" when that
// variable is unset or empty.
std::string instanceLockPath(const std::string& title);

// Takes the guard. False only when another process holds it; when the lock
// file cannot be created the process runs unguarded (true). Once taken it
// stays taken until released or the process ends.
bool acquireInstanceGuard(const std::string& title);

// Gives the guard up (the desktop's orderly shutdown); nothing when not held.
void releaseInstanceGuard();

}  // namespace pixalto
