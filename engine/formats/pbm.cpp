// Portable bitmap output, written by FreeImage.
#include <FreeImage.h>

#include "engine/formats/black_and_white.h"
#include "engine/formats/freeimage_writer.h"
#include "engine/formats/netpbm_pronom.h"

namespace pixalto {

namespace {

// A PBM bit of 1 is black; FreeImage's writer stores the palette index as it is.
void makeIndexOneBlack(FIBITMAP* dib) { holdBlackAndWhite(dib, 1); }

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
        .beforeWrite = makeIndexOneBlack,
        .write = freeImageWriter,
        // Read back by FreeImage: DevIL reads the set bits of a PBM file as white.
        .readBack = Readback::FreeImage,
    };
    return format;
}

}  // namespace pixalto
