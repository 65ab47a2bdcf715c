#pragma once
// The pixels of a decoded picture in the form other decoders give them.
#include <FreeImage.h>

#include <string>

#include "engine/bitmap.h"

namespace pixalto::test {

// Pixels as 8-bit RGB, top row first: the form the outside decoders give.
inline std::string rgbOf(const Bitmap& bitmap) {
    FIBITMAP* rgb = FreeImage_ConvertTo24Bits(bitmap.get());
    std::string out;
    if (!rgb) return out;
    const unsigned w = FreeImage_GetWidth(rgb), h = FreeImage_GetHeight(rgb);
    for (unsigned y = h; y-- > 0;) {
        const BYTE* line = FreeImage_GetScanLine(rgb, static_cast<int>(y));
        for (unsigned x = 0; x < w; ++x) {
            out += static_cast<char>(line[x * 3 + FI_RGBA_RED]);
            out += static_cast<char>(line[x * 3 + FI_RGBA_GREEN]);
            out += static_cast<char>(line[x * 3 + FI_RGBA_BLUE]);
        }
    }
    FreeImage_Unload(rgb);
    return out;
}

}  // namespace pixalto::test
