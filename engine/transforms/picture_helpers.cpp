#include "engine/transforms/picture_helpers.h"

#include <cmath>
#include <numbers>

namespace pixalto {

namespace {

// Longest side accepted, so that a row of 16-byte pixels still has a 32-bit pitch.
constexpr uint64_t kMaxSide = uint64_t{1} << 27;

}  // namespace

bool fitsPixelMemory(int64_t width, int64_t height, unsigned bitsPerPixel) {
    if (width <= 0 || height <= 0) return false;
    const uint64_t bytesPerPixel = (bitsPerPixel + 7) / 8 == 0 ? 1 : (bitsPerPixel + 7) / 8;
    const uint64_t w = static_cast<uint64_t>(width);
    const uint64_t h = static_cast<uint64_t>(height);
    // Rows are addressed with 32-bit pitches inside FreeImage and Qt.
    if (w > kMaxSide || h > kMaxSide) return false;
    return w * h <= kMaxPixelBytes / bytesPerPixel;
}

bool rotatedPictureFits(unsigned width, unsigned height, unsigned bitsPerPixel, double degrees) {
    const double radians = degrees * std::numbers::pi / 180.0;
    const double c = std::fabs(std::cos(radians));
    const double s = std::fabs(std::sin(radians));
    const double newWidth = std::ceil(width * c + height * s) + 2.0;
    const double newHeight = std::ceil(width * s + height * c) + 2.0;
    return fitsPixelMemory(static_cast<int64_t>(newWidth), static_cast<int64_t>(newHeight), bitsPerPixel);
}

namespace {

bool isGrey(const RGBQUAD& c) { return c.rgbRed == c.rgbGreen && c.rgbGreen == c.rgbBlue; }

// Palette pictures: the entries that pixels use.
bool paletteUsesOnlyGrey(FIBITMAP* dib) {
    const unsigned bpp = FreeImage_GetBPP(dib);
    const RGBQUAD* palette = FreeImage_GetPalette(dib);
    const unsigned colours = FreeImage_GetColorsUsed(dib);
    if (!palette || colours == 0) return false;
    bool used[256] = {};
    const unsigned width = FreeImage_GetWidth(dib);
    for (unsigned y = 0; y < FreeImage_GetHeight(dib); ++y) {
        const BYTE* line = FreeImage_GetScanLine(dib, static_cast<int>(y));
        for (unsigned x = 0; x < width; ++x) {
            const unsigned bit = x * bpp;
            used[(line[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1)] = true;
        }
    }
    for (unsigned i = 0; i < colours && i < 256; ++i)
        if (used[i] && !isGrey(palette[i])) return false;
    return true;
}

}  // namespace

bool isGreyPicture(FIBITMAP* dib) {
    if (!dib || FreeImage_GetImageType(dib) != FIT_BITMAP) return false;
    const unsigned bpp = FreeImage_GetBPP(dib);
    if (bpp <= 8) return paletteUsesOnlyGrey(dib);
    if (bpp != 24 && bpp != 32) return false;
    const unsigned step = bpp / 8;
    const unsigned width = FreeImage_GetWidth(dib);
    for (unsigned y = 0; y < FreeImage_GetHeight(dib); ++y) {
        const BYTE* p = FreeImage_GetScanLine(dib, static_cast<int>(y));
        for (unsigned x = 0; x < width; ++x, p += step)
            if (p[FI_RGBA_RED] != p[FI_RGBA_GREEN] || p[FI_RGBA_GREEN] != p[FI_RGBA_BLUE]) return false;
    }
    return true;
}

Bitmap convertTo24BitsWhen(Bitmap bitmap, bool convert) {
    if (!convert) return bitmap;
    return bitmap.then(FreeImage_ConvertTo24Bits);
}

}  // namespace pixalto
