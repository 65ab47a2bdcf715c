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
        // No PRONOM identifier for Portable FloatMap files was found in the sources at hand (the
        // "Just Solve the File Format Problem" wiki, PRONOM's pages and their
        // mirrors): none is noted.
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
