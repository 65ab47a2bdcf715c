// JNG output, written by FreeImage.
#include <FreeImage.h>

#include "engine/formats/freeimage_writer.h"

namespace pixalto {

const OutputFormatDescriptor& jngFormat() {
    using C = ConversionSettings;
    static const OutputFormatDescriptor format{
        .extension = "jng",
        .description = "JPEG Network Graphics",
        // No PRONOM identifier for JPEG Network Graphics files was found in the sources at hand (the
        // "Just Solve the File Format Problem" wiki, PRONOM's pages and their
        // mirrors): none is noted.
        .formatId = FIF_JNG,
        .depths = {24, 32},
        .options = {&C::jngBpp},
        .write = freeImageWriter,
        .lossy = alwaysLossy,
        // Read back by FreeImage: DevIL gives its colours wrong.
        .readBack = Readback::FreeImage,
    };
    return format;
}

}  // namespace pixalto
