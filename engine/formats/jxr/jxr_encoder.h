#pragma once
// Lossless JPEG XR encoding with jxrlib. Kept apart from FreeImage's header,
// whose Windows-style type names change the layout of jxrlib's structures.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace pixalto {

enum class JxrPixels { Grey8, Bgr24, Bgra32, Rgb48, RgbFloat96 };

// The mantissa bits a float channel keeps in the file. JPEG XR codes a float
// as an integer of exponent and mantissa through the same lossless transform
// as the integer layouts, and jxrlib's coder takes no integer that wide with
// all 23 bits of a float's mantissa (it stops the process on an assertion;
// 22 bits still round): a float picture cannot come back bit for bit, so the
// encoder keeps jxrlib's own default and verification measures the loss.
inline constexpr int kJxrFloatMantissaBits = 13;

// Writes the picture (rows top first, `stride` bytes apart) into the open
// file from its current position. False when jxrlib fails.
bool encodeJpegXr(std::FILE* file, const uint8_t* pixels, unsigned width, unsigned height, size_t stride,
                  JxrPixels layout);

}  // namespace pixalto
