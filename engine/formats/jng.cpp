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
    };
    return format;
}

}  // namespace pixalto
