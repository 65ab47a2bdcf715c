#pragma once
// DevIL's writers, writing into an open file.
#include <cstddef>
#include <mutex>

#include "engine/formats/output_format.h"

namespace pixalto {

// DevIL keeps one global state (bound image, error, file callbacks): every
// use holds this lock, after initDevIL().
std::mutex& devilLock();
void initDevIL();

// Writes the picture's BGR or BGRA bits as the DevIL type through
// job.intoFile; the bitmap is released as soon as DevIL holds its copy.
// Mipmaps are built when asked for.
bool writeWithDevIL(Bitmap bitmap, bool buildMipmaps, const WriteJob& job);

// The writer of a format that DevIL writes as it is, without mipmaps.
bool devilWriter(Bitmap bitmap, const WriteJob& job);

// The first picture in the bytes of a file of the DevIL type, as a 32-bit
// bitmap; empty when DevIL cannot read them.
Bitmap readWithDevIL(const void* bytes, size_t size, int type);

}  // namespace pixalto
