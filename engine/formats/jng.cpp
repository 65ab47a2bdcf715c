// JNG output, written by FreeImage.
#include <FreeImage.h>

#include "engine/formats/freeimage_writer.h"

namespace pixalto {

const OutputFormatDescriptor& jngFormat() {
    using C = ConversionSettings;
    static const OutputFormatDescriptor format{
        .extension = "jng",
        .description = "JPEG Network Graphics",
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
