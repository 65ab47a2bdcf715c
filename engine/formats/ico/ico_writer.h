#pragma once
// Icons that FreeImage's writer cannot make: it refuses pictures that are not
// square or have a side under 16 pixels, and writes 16-bit icons as
// BI_BITFIELDS without their colour masks, which readers reject.
#include <cstdio>

#include <FreeImage.h>

namespace pixalto {

// True when FreeImage's own icon writer handles the picture correctly.
bool freeImageWritesIcon(FIBITMAP* dib);

// Writes the picture (1, 4, 8, 16, 24 or 32 bits, sides of 1 to 256 pixels)
// as an icon of one image, 32-bit pictures with their alpha channel.
bool writeIcon(FIBITMAP* dib, std::FILE* file);

}  // namespace pixalto
