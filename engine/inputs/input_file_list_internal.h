#pragma once
// Parts of the add-file rule that the folder scan and the worker use, not
// part of the input list's interface.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/inputs/input_file_list.h"

namespace pixalto {

// A random number from 1 to 99999, both ends included.
int32_t drawRandomNumber();

// True when the extension of the path is one the add-file rule accepts.
bool hasAcceptedExtension(std::string_view path);
// The add-file rule for a path whose extension was accepted and whose size
// (as fileSizeOf gives it) is known already.
bool addInputFileOfSize(InputIntake& intake, std::string path, int64_t size);

}  // namespace pixalto
