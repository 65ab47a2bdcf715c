// Wireless bitmap output, written by FreeImage.
#include <FreeImage.h>

#include "engine/formats/freeimage_writer.h"

namespace pixalto {

const OutputFormatDescriptor& wbmpFormat() {
    using C = ConversionSettings;
    static const OutputFormatDescriptor format{
        .extension = "wbmp",
        .description = "Wireless Bitmap",
        .formatId = FIF_WBMP,
        .depths = {1},
        .options = {&C::wbmpBpp},
        .write = freeImageWriter,
    };
    return format;
}

}  // namespace pixalto
