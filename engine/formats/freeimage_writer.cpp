#include "engine/formats/freeimage_writer.h"

#include <algorithm>

#include "platform/interrupts.h"

namespace pixalto {

namespace {

// FreeImage's writers see a write-only stream that knows its own position:
// libtiff asks for the position and seeks to the end after every strip, and
// a seek to where the stream already is must not flush its buffer each time.
struct WriteHandle {
    std::FILE* file;
    long position = 0;
    long end = 0;
};

unsigned DLL_CALLCONV readProc(void*, unsigned, unsigned, fi_handle) { return 0; }
unsigned DLL_CALLCONV writeProc(void* buffer, unsigned size, unsigned count, fi_handle handle) {
    if (interrupted()) return 0;  // the writer gives up; the file is abandoned
    auto* h = static_cast<WriteHandle*>(handle);
    const size_t written = std::fwrite(buffer, size, count, h->file);
    h->position += static_cast<long>(written * size);
    h->end = std::max(h->end, h->position);
    return static_cast<unsigned>(written);
}
int DLL_CALLCONV seekProc(fi_handle handle, long offset, int origin) {
    auto* h = static_cast<WriteHandle*>(handle);
    const long base = origin == SEEK_SET ? 0 : origin == SEEK_CUR ? h->position : h->end;
    const long target = base + offset;
    if (target < 0) return -1;
    if (target == h->position) return 0;
    if (std::fseek(h->file, target, SEEK_SET) != 0) return -1;
    h->position = target;
    return 0;
}
long DLL_CALLCONV tellProc(fi_handle handle) { return static_cast<WriteHandle*>(handle)->position; }

}  // namespace

bool writeWithFreeImage(FIBITMAP* dib, int formatId, int flags, std::FILE* file) {
    if (!dib) return false;
    FreeImageIO io{readProc, writeProc, seekProc, tellProc};
    WriteHandle handle{file};
    return FreeImage_SaveToHandle(static_cast<FREE_IMAGE_FORMAT>(formatId), dib, &io, &handle, flags) == TRUE;
}

bool freeImageWriter(Bitmap bitmap, const WriteJob& job) {
    return job.intoFile(
        [&](std::FILE* file) { return writeWithFreeImage(bitmap.get(), job.formatId, job.saveFlags, file); });
}

}  // namespace pixalto
