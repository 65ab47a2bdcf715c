// Portable bitmap output, written by FreeImage.
#include <FreeImage.h>

#include <utility>

#include "engine/formats/freeimage_writer.h"
#include "engine/formats/netpbm_pronom.h"

namespace pixalto {

namespace {

// A PBM bit of 1 is black; FreeImage's writer stores the palette index as it
// is, so index 1 must be the darker colour.
void makeIndexOneDarker(FIBITMAP* dib) {
    if (FreeImage_GetBPP(dib) != 1) return;
    RGBQUAD* palette = FreeImage_GetPalette(dib);
    const auto level = [](const RGBQUAD& c) { return c.rgbRed + c.rgbGreen + c.rgbBlue; };
    if (!palette || level(palette[1]) <= level(palette[0])) return;
    const unsigned bytes = FreeImage_GetLine(dib);
    for (unsigned y = 0; y < FreeImage_GetHeight(dib); ++y) {
        BYTE* line = FreeImage_GetScanLine(dib, static_cast<int>(y));
        for (unsigned x = 0; x < bytes; ++x) line[x] = static_cast<BYTE>(~line[x]);
    }
    std::swap(palette[0], palette[1]);
}

}  // namespace

const OutputFormatDescriptor& pbmFormat() {
    using C = ConversionSettings;
    static const OutputFormatDescriptor format{
        .extension = "pbm",
        .description = "Portable Bitmap",
        .pronomOf = netpbmPronom,
        .formatId = FIF_PBM,
        .depths = {1},
        .options = {&C::pbmBpp},
        .beforeWrite = makeIndexOneDarker,
        .write = freeImageWriter,
        // Read back by FreeImage: DevIL reads the set bits of a PBM file as white.
        .readBack = Readback::FreeImage,
    };
    return format;
}

}  // namespace pixalto
