// The PCX load path: header checks, FreeImage or our own reader, then a save
// of the picture to memory. Our reader also decodes every accepted header,
// whatever FreeImage makes of it. Bytes that begin as a DCX file have their
// pages loaded too.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/pcx/dcx_reader.h"
#include "engine/pcx/pcx_header.h"
#include "engine/pcx/pcx_loader.h"
#include "engine/pcx/pcx_reader.h"

using namespace pixalto;

namespace {

void saveToMemory(const Bitmap& bitmap) {
    if (!bitmap) return;
    FIMEMORY* out = FreeImage_OpenMemory();
    FreeImage_SaveToMemory(FIF_BMP, bitmap.get(), out, 0);
    FreeImage_CloseMemory(out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    saveToMemory(loadPcxFromMemory(file));
    PcxHeader header;
    if (readPcxHeader(file, header)) saveToMemory(decodePcx(file, header).bitmap);
    // A few pages are enough to reach every use of the page table.
    const size_t pages = std::min<size_t>(dcxPageOffsets(file).size(), 4);
    for (size_t page = 0; page < pages; ++page) saveToMemory(loadDcxPage(file, page));
    return 0;
}
