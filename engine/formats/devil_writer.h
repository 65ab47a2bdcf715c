#pragma once
// DevIL's writers, writing into an open file.
#include <cstdio>
#include <string>

#include "engine/formats/output_format.h"

namespace pixalto {

// Writes the picture's BGR or BGRA bits as the DevIL type; the bitmap is
// released as soon as DevIL holds its copy. Mipmaps are built when asked
// for. path is the open file's name, which DevIL is handed but never opens.
bool writeWithDevIL(Bitmap bitmap, int ilType, bool buildMipmaps, std::FILE* file, const std::string& path);

// The writer of a format that DevIL writes as it is, without mipmaps.
bool devilWriter(Bitmap bitmap, const WriteJob& job);

}  // namespace pixalto
