// PNG output, written by FreeImage.
#include <FreeImage.h>

#include "engine/formats/freeimage_writer.h"

namespace pixalto {

namespace {

int saveFlags(const ConversionSettings& s) {
    return pickFlag(s.pngCompression,
                    {PNG_Z_NO_COMPRESSION, PNG_Z_BEST_SPEED, PNG_Z_DEFAULT_COMPRESSION, PNG_Z_BEST_COMPRESSION}) |
           (s.pngInterlaced ? PNG_INTERLACED : 0);
}

}  // namespace

const OutputFormatDescriptor& pngFormat() {
    using C = ConversionSettings;
    static const OutputFormatDescriptor format{
        .extension = "png",
        .description = "Portable Network Graphics",
        .formatId = FIF_PNG,
        .depths = {1, 4, 8, 24, 32, 48},
        .options = {&C::pngBpp, &C::pngCompression, &C::pngInterlaced},
        .saveFlags = saveFlags,
        .write = freeImageWriter,
    };
    return format;
}

}  // namespace pixalto
