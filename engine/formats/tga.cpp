// Targa output, written by FreeImage; 16-bit pictures are 5-5-5.
#include <FreeImage.h>

#include "engine/formats/freeimage_writer.h"

namespace pixalto {

const OutputFormatDescriptor& tgaFormat() {
    using C = ConversionSettings;
    static const OutputFormatDescriptor format{
        .extension = "tga",
        .description = "Truevision Targa",
        .formatId = FIF_TARGA,
        .depths = {8, 16, 24, 32},
        .depthRules = {.rgb555AtSixteenBits = true},
        .options = {&C::tgaBpp, &C::tgaCompression},
        .saveFlags = [](const C& s) { return s.tgaCompression == 1 ? TARGA_SAVE_RLE : 0; },
        .write = freeImageWriter,
    };
    return format;
}

}  // namespace pixalto
