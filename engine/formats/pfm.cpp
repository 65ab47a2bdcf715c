// Portable floatmap output, written by FreeImage.
#include <FreeImage.h>

#include "engine/formats/freeimage_writer.h"

namespace pixalto {

namespace {

// PFM rows are stored bottom row first; FreeImage's writer stores the top
// row first.
void storeBottomRowFirst(FIBITMAP* dib) { FreeImage_FlipVertical(dib); }

}  // namespace

const OutputFormatDescriptor& pfmFormat() {
    using C = ConversionSettings;
    static const OutputFormatDescriptor format{
        .extension = "pfm",
        .description = "Portable Floatmap",
        .formatId = FIF_PFM,
        .depths = {96},
        .options = {&C::pfmBpp},
        .beforeWrite = storeBottomRowFirst,
        .write = freeImageWriter,
        // Read back by FreeImage: DevIL has no reader.
        .readBack = Readback::FreeImage,
    };
    return format;
}

}  // namespace pixalto
