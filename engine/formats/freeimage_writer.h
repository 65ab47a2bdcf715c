#pragma once
// FreeImage's writers, writing into an open file.
#include <cstdio>

#include <FreeImage.h>

#include "engine/formats/output_format.h"

namespace pixalto {

// Writes the picture in the FreeImage format with the save flags.
bool writeWithFreeImage(FIBITMAP* dib, int formatId, int flags, std::FILE* file);

// The writer of a format that FreeImage writes as it is: the job's format
// number and save flags.
bool freeImageWriter(Bitmap bitmap, const WriteJob& job);

}  // namespace pixalto
