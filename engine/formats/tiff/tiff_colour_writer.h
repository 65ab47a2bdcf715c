#pragma once
// TIFF files in the CMYK or CIE L*a*b* colour model. FreeImage's writer only
// labels the bytes it is given: it leaves 24-bit pictures in RGB and writes
// the RGBA bytes of 32-bit pictures as if they were ink values. Here the
// colours are converted and written with libtiff.
#include <cstdio>

#include <FreeImage.h>

namespace pixalto {

enum class TiffColourModel { Rgb = 0, Cmyk = 1, Lab = 2 };

// True when the model applies to the picture: 24- and 32-bit pictures
// (8 bits a sample, alpha kept as an extra sample) and 48-bit ones (16 bits
// a sample). Palette, 16-bit and float pictures stay RGB.
bool tiffColourModelApplies(FIBITMAP* dib, TiffColourModel model);

// Writes the picture in the model; the compression comes from FreeImage's
// TIFF save flags (schemes that do not apply become LZW).
bool writeTiffColourModel(FIBITMAP* dib, TiffColourModel model, int saveFlags, std::FILE* file);

}  // namespace pixalto
