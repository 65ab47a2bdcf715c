// X11 pixmap output, written by FreeImage.
#include <FreeImage.h>

#include "engine/formats/freeimage_writer.h"

namespace pixalto {

const OutputFormatDescriptor& xpmFormat() {
    using C = ConversionSettings;
    static const OutputFormatDescriptor format{
        .extension = "xpm",
        .description = "X11 Pixmap Format",
        .formatId = FIF_XPM,
        .depths = {24},
        .options = {&C::xpmBpp},
        .write = freeImageWriter,
    };
    return format;
}

}  // namespace pixalto
