// Wireless bitmap output, written by FreeImage.
#include <FreeImage.h>

#include "engine/formats/black_and_white.h"
#include "engine/formats/freeimage_writer.h"

namespace pixalto {

namespace {

// A WBMP bit of 1 is white; FreeImage's writer stores the palette index as it is.
void makeIndexZeroBlack(FIBITMAP* dib) { holdBlackAndWhite(dib, 0); }

}  // namespace

const OutputFormatDescriptor& wbmpFormat() {
    using C = ConversionSettings;
    static const OutputFormatDescriptor format{
        .extension = "wbmp",
        .description = "Wireless Bitmap",
        // No PRONOM identifier for Wireless Bitmap files was found in the sources at hand (the
        // "Just Solve the File Format Problem" wiki, PRONOM's pages and their
        // mirrors): none is noted.
        .formatId = FIF_WBMP,
        .depths = {1},
        .options = {&C::wbmpBpp},
        .beforeWrite = makeIndexZeroBlack,
        .write = freeImageWriter,
    };
    return format;
}

}  // namespace pixalto
