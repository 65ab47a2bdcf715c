// JPEG output, written by FreeImage. JPEG keeps no palette: 8-bit pictures
// are grey.
#include <FreeImage.h>

#include "engine/formats/freeimage_writer.h"

namespace pixalto {

namespace {

int saveFlags(const ConversionSettings& s) {
    return s.jpgQuality |
           pickFlag(s.jpgChroma,
                    {JPEG_SUBSAMPLING_444, JPEG_SUBSAMPLING_422, JPEG_SUBSAMPLING_420, JPEG_SUBSAMPLING_411}) |
           pickFlag(s.jpgSaveAs, {0, JPEG_BASELINE, JPEG_OPTIMIZE, JPEG_PROGRESSIVE});
}

}  // namespace

const OutputFormatDescriptor& jpgFormat() {
    using C = ConversionSettings;
    static const OutputFormatDescriptor format{
        .extension = "jpg",
        .description = "JPEG File Format",
        .formatId = FIF_JPEG,
        .depths = {8, 24},
        .depthRules = {.greyOnlyAtEightBits = true},
        .options = {&C::jpgBpp, &C::jpgQuality, &C::jpgChroma, &C::jpgSaveAs},
        .saveFlags = saveFlags,
        .write = freeImageWriter,
        .lossy = alwaysLossy,
    };
    return format;
}

}  // namespace pixalto
