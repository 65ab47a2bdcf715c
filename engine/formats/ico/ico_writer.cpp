#include "engine/formats/ico/ico_writer.h"

#include <cstdint>
#include <vector>

namespace pixalto {

namespace {

constexpr unsigned kLargestSide = 256;

void put16(std::vector<uint8_t>& out, unsigned v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

size_t paddedRow(unsigned width, unsigned bpp) { return (size_t{width} * bpp + 31) / 32 * 4; }

bool is565(FIBITMAP* dib) { return FreeImage_GetGreenMask(dib) == FI16_565_GREEN_MASK; }

// One 16-bit pixel of 5-6-5 bits as 5-5-5, the only 16-bit layout of BI_RGB.
uint16_t to555(uint16_t pixel) {
    const unsigned red = pixel >> 11, green = (pixel >> 5) & 0x3F, blue = pixel & 0x1F;
    return static_cast<uint16_t>(red << 10 | (green >> 1) << 5 | blue);
}

// The picture's rows, bottom first, each padded to four bytes.
void appendPixels(FIBITMAP* dib, std::vector<uint8_t>& out) {
    const unsigned width = FreeImage_GetWidth(dib), height = FreeImage_GetHeight(dib);
    const unsigned bpp = FreeImage_GetBPP(dib);
    const size_t row = paddedRow(width, bpp), used = FreeImage_GetLine(dib);
    const bool convert565 = bpp == 16 && is565(dib);
    for (unsigned y = 0; y < height; ++y) {
        const BYTE* line = FreeImage_GetScanLine(dib, static_cast<int>(y));
        const size_t start = out.size();
        out.insert(out.end(), line, line + used);
        out.resize(start + row, 0);
        if (convert565)
            for (unsigned x = 0; x < width; ++x) {
                uint8_t* p = out.data() + start + 2 * x;
                const uint16_t v = to555(static_cast<uint16_t>(p[0] | p[1] << 8));
                p[0] = static_cast<uint8_t>(v);
                p[1] = static_cast<uint8_t>(v >> 8);
            }
    }
}

// The transparency mask, bottom row first: a set bit is a transparent pixel,
// which only the alpha channel of a 32-bit picture makes.
void appendMask(FIBITMAP* dib, std::vector<uint8_t>& out) {
    const unsigned width = FreeImage_GetWidth(dib), height = FreeImage_GetHeight(dib);
    const bool alpha = FreeImage_GetBPP(dib) == 32;
    const size_t row = paddedRow(width, 1);
    for (unsigned y = 0; y < height; ++y) {
        const size_t start = out.size();
        out.resize(start + row, 0);
        if (!alpha) continue;
        const BYTE* line = FreeImage_GetScanLine(dib, static_cast<int>(y));
        for (unsigned x = 0; x < width; ++x)
            if (line[4 * x + FI_RGBA_ALPHA] == 0) out[start + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
}

}  // namespace

bool freeImageWritesIcon(FIBITMAP* dib) {
    const unsigned width = FreeImage_GetWidth(dib), height = FreeImage_GetHeight(dib);
    return width == height && width >= 16 && FreeImage_GetBPP(dib) != 16;
}

bool writeIcon(FIBITMAP* dib, std::FILE* file) {
    if (!dib || FreeImage_GetImageType(dib) != FIT_BITMAP) return false;
    const unsigned width = FreeImage_GetWidth(dib), height = FreeImage_GetHeight(dib);
    const unsigned bpp = FreeImage_GetBPP(dib);
    if (width == 0 || height == 0 || width > kLargestSide || height > kLargestSide) return false;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
    const unsigned colours = bpp <= 8 ? 1u << bpp : 0;

    std::vector<uint8_t> image;
    put32(image, 40);  // BITMAPINFOHEADER: the height counts the picture and its mask
    put32(image, width);
    put32(image, height * 2);
    put16(image, 1);
    put16(image, bpp);
    put32(image, 0);  // BI_RGB
    put32(image, static_cast<uint32_t>((paddedRow(width, bpp) + paddedRow(width, 1)) * height));
    put32(image, 0);
    put32(image, 0);
    put32(image, colours);
    put32(image, 0);
    if (colours) {
        const RGBQUAD* palette = FreeImage_GetPalette(dib);
        const unsigned own = FreeImage_GetColorsUsed(dib);
        for (unsigned i = 0; i < colours; ++i) {
            const RGBQUAD c = palette && i < own ? palette[i] : RGBQUAD{};
            image.insert(image.end(), {c.rgbBlue, c.rgbGreen, c.rgbRed, 0});
        }
    }
    appendPixels(dib, image);
    appendMask(dib, image);

    std::vector<uint8_t> out;
    put16(out, 0);  // ICONDIR: reserved, type icon, one image
    put16(out, 1);
    put16(out, 1);
    out.push_back(static_cast<uint8_t>(width == kLargestSide ? 0 : width));  // ICONDIRENTRY
    out.push_back(static_cast<uint8_t>(height == kLargestSide ? 0 : height));
    out.push_back(static_cast<uint8_t>(colours < 256 ? colours : 0));
    out.push_back(0);
    put16(out, 1);  // planes
    put16(out, bpp);
    put32(out, static_cast<uint32_t>(image.size()));
    put32(out, static_cast<uint32_t>(out.size() + 4));
    out.insert(out.end(), image.begin(), image.end());
    return std::fwrite(out.data(), 1, out.size(), file) == out.size();
}

}  // namespace pixalto
