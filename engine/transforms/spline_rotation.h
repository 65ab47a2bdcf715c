#pragma once
// Turn of a picture on its own canvas by cubic B-spline interpolation, the
// turn of FreeImage_RotateEx, worked out one tile of the result at a time.
// FreeImage's turn holds the spline coefficients of a whole channel as
// doubles (eight bytes per pixel) besides 8-bit copies of the channel; here
// each tile computes the coefficients of only the source region it reads, so
// the large buffers are the source and the result.
#include <array>

#include "engine/bitmap.h"

namespace pixalto {

// The 8-, 24- or 32-bit picture turned by the angle (degrees, FreeImage's
// direction) about the origin (pixels from the top-left corner), on a canvas
// of the same size: the pixels of FreeImage_RotateEx(dib, degrees, 0, 0,
// originX, originY, TRUE), except that the pixels it masks (whose source
// point lies off the picture) take the background, one byte per byte of the
// pixel in memory order. An 8-bit result has a grey palette. Resolution and
// metadata are kept. Other depths give an empty bitmap.
Bitmap rotateWithSplines(Bitmap bitmap, int degrees, double originX, double originY,
                         const std::array<BYTE, 4>& background);

}  // namespace pixalto
