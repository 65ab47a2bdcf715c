#pragma once
// Our own decoder for the PCX pictures that FreeImage's reader refuses:
// 2-bit CGA pictures, 1-bit pictures in 2, 3 or 4 planes, 4-bit pictures in
// one plane, 8-bit RGBA in four planes.
#include <string_view>

#include "engine/bitmap.h"
#include "engine/pcx/pcx_header.h"

namespace pixalto {

// Decodes the whole file whose header readPcxHeader accepted into a bitmap of
// 1, 4 or 8 bits with a palette, or 24 or 32 bits. Empty only when the bitmap
// cannot be allocated (callers refuse truncated files first, see below).
Bitmap decodePcx(std::string_view file, const PcxHeader& header);

// True when the run-length data holds every scan line the header claims. A
// file cut short is no picture: the missing lines would have to be invented.
bool pcxDataComplete(std::string_view file, const PcxHeader& header);

}  // namespace pixalto
