#pragma once
// Rotation of a 24- or 32-bit picture by three shears, the turn of
// FreeImage_Rotate, computed a row of the result at a time: the two
// intermediate shears are worked out per pixel instead of as whole pictures,
// so the only large buffer made is the result.
#include "engine/bitmap.h"

namespace pixalto {

// The picture turned by the angle (degrees, FreeImage's direction) on a
// canvas that holds all of it; uncovered parts take the background (blue,
// green, red, reserved as the alpha of 32-bit pictures). Resolution and
// metadata are kept. The same pixels as FreeImage_Rotate(dib, degrees,
// &background); other depths and types are handed to it.
Bitmap rotateWithShears(Bitmap bitmap, int degrees, const RGBQUAD& background);

}  // namespace pixalto
