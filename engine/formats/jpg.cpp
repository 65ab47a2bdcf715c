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

namespace {

// The JFIF version of the APP0 segment that follows the start of the file
// (the writer, libjpeg through FreeImage, writes 1.01). PRONOM has fmt/44
// for JFIF 1.02 (its record as the-fr.org mirrors it); 1.01 and 1.00 are
// the entries before it, fmt/43 and fmt/42.
const char* jpegPronom(const WrittenBytes& bytes) {
    const std::string_view h = bytes.head;
    if (h.size() < 13 || h.substr(0, 4) != "\xff\xd8\xff\xe0" || h.substr(6, 5) != std::string_view("JFIF\0", 5) ||
        h[11] != 1)
        return "";
    switch (h[12]) {
    case 0: return "fmt/42";
    case 1: return "fmt/43";
    case 2: return "fmt/44";
    default: return "";
    }
}

}  // namespace

const OutputFormatDescriptor& jpgFormat() {
    using C = ConversionSettings;
    static const OutputFormatDescriptor format{
        .extension = "jpg",
        .description = "JPEG File Format",
        .pronomOf = jpegPronom,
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
