#pragma once
// 8-bit RGBA PNG files written by libpng: FreeImage writes a 32-bit picture
// whose alpha is opaque everywhere as RGB, and 32-bit outputs keep alpha.
#include <cstdint>
#include <cstdio>
#include <vector>

namespace pixalto {

struct RgbaRows {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<unsigned char*> rows;  // top row first, pixels as B, G, R, A
    uint32_t dotsPerMeterX = 0;
    uint32_t dotsPerMeterY = 0;
};

// zlibLevel 0 to 9, or -1 for zlib's default. False when libpng fails or a
// write fails (what libpng said goes to the library messages).
bool writeRgbaPng(RgbaRows& picture, int zlibLevel, bool interlaced, std::FILE* file);

}  // namespace pixalto
