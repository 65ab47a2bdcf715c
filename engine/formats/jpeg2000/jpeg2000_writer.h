#pragma once
// JPEG-2000 pictures that FreeImage's writer refuses: it always asks OpenJPEG
// for six resolution levels, which needs at least 32 pixels each way. The
// same library writes smaller pictures here with as many levels as they hold.
#include <cstdio>

#include <FreeImage.h>

#include "engine/formats/output_format.h"

namespace pixalto {

// True when FreeImage's own JPEG-2000 writer takes the picture.
bool freeImageWritesJpeg2000(FIBITMAP* dib);

// Writes an 8-bit grey, 24- or 32-bit, or 48- or 64-bit picture as a JPEG-2000
// codestream (codestream true) or JP2 file, losslessly.
bool writeJpeg2000(FIBITMAP* dib, bool codestream, std::FILE* file);

// The writer of both JPEG-2000 formats: FreeImage's where it takes the
// picture, the own one otherwise.
bool writeJpeg2000Output(Bitmap bitmap, const WriteJob& job, bool codestream);

}  // namespace pixalto
