#pragma once
// Whole-file reading and atomic writing. Every output picture, list file and
// settings file goes to a temporary file in its destination folder and is
// renamed over the final name only when the write succeeded.
#include <sys/stat.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace pixalto {

// Size of a file in bytes: -1 when the path does not exist, -2 for a folder.
int64_t fileSizeOf(const std::string& path);

// Opens a regular file for reading and tells its size; -1 for anything else
// (missing, a folder, a device), with nothing left open.
int openRegularFile(const std::string& path, uint64_t& size);

// Up to `length` bytes of the open file from `offset` into `into`: fewer
// where the file ends or cannot be read on.
size_t readFileAt(int fd, uint64_t offset, char* into, size_t length);

// Reads a whole regular file. False when it cannot be opened or read, or is
// larger than maxBytes.
bool readWholeFile(const std::string& path, std::string& out, uint64_t maxBytes = UINT64_MAX);

// A temporary name in the folder of finalPath that no other file has.
// The name is ASCII; it is created empty (exclusively) so nobody else takes it.
// Returns "" when the folder cannot be written.
std::string createTempFileBeside(const std::string& finalPath);

// Gives an unnamed file (createUnnamedFile) a temporary name in the folder of
// finalPath, as createTempFileBeside would pick it; "" on failure.
std::string linkUnnamedFileBeside(int fd, const std::string& finalPath);

// Renames tempPath over finalPath; on failure removes tempPath and gives false.
// A file that is replaced passes its permissions on to the new one.
bool commitTempFile(const std::string& tempPath, const std::string& finalPath);
// The same, when mayReplace, shown the file that finalPath names now, agrees
// (a finalPath that names nothing is always taken). finalPath is looked up
// once, right before the rename.
bool commitTempFile(const std::string& tempPath, const std::string& finalPath,
                    const std::function<bool(const struct stat& existing)>& mayReplace);

// The file a write to path replaces: the file a symbolic link leads to (so a
// linked settings file stays a link), otherwise path itself.
std::string writeTargetOf(const std::string& path);

// Writes bytes to the write target of path through a temporary file (fsync'd
// before the rename). On failure the older file is untouched and no
// temporary file is left.
bool writeFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace pixalto
