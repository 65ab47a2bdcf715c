// GIF output, written by FreeImage.
#include <FreeImage.h>

#include "engine/formats/freeimage_writer.h"

namespace pixalto {

const OutputFormatDescriptor& gifFormat() {
    using C = ConversionSettings;
    static const OutputFormatDescriptor format{
        .extension = "gif",
        .description = "Graphics Interchange Format",
        .formatId = FIF_GIF,
        .depths = {8},
        .options = {&C::gifBpp},
        .write = freeImageWriter,
    };
    return format;
}

}  // namespace pixalto
