#pragma once
// Small helpers shared by the picture steps and the drawing of frame and
// watermark: the pixel-memory ceiling and the 24-bit conversion.
#include <cstdint>

#include "core/colour_text.h"
#include "engine/bitmap.h"

namespace pixalto {

// Largest pixel buffer that a step may ask for. Larger results fail the file
// instead of being allocated.
inline constexpr uint64_t kMaxPixelBytes = uint64_t{4} << 30;

// True when a width x height picture of bitsPerPixel fits under the ceiling
// (and both sides are positive).
bool fitsPixelMemory(int64_t width, int64_t height, unsigned bitsPerPixel);

// True when the canvas holding a width x height picture turned by the angle
// (with a pixel of slack on each side) fits under the ceiling.
bool rotatedPictureFits(unsigned width, unsigned height, unsigned bitsPerPixel, double degrees);

// True when every pixel of the picture is a grey level (red, green and blue
// equal). Pictures other than 1- to 32-bit bitmaps count as colour.
bool isGreyPicture(FIBITMAP* dib);

// The bitmap converted to 24 bits when convert is true, else the input.
Bitmap convertTo24BitsWhen(Bitmap bitmap, bool convert);

}  // namespace pixalto
