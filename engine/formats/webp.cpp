// WebP output, written by FreeImage; quality 100 is lossless.
#include <FreeImage.h>

#include "engine/formats/freeimage_writer.h"

namespace pixalto {

const OutputFormatDescriptor& webpFormat() {
    using C = ConversionSettings;
    static const OutputFormatDescriptor format{
        .extension = "webp",
        .description = "Google WebP Image Format",
        .formatId = FIF_WEBP,
        .depths = {24, 32},
        .options = {&C::webpBpp, &C::webpQuality},
        .saveFlags = [](const C& s) { return s.webpQuality == 100 ? WEBP_LOSSLESS : s.webpQuality; },
        .write = freeImageWriter,
    };
    return format;
}

}  // namespace pixalto
