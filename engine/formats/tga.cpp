// Targa output, written by FreeImage; 16-bit pictures are 5-5-5.
#include <FreeImage.h>

#include "engine/formats/freeimage_writer.h"

namespace pixalto {

namespace {

// A file that ends with the TGA 2.0 footer ("TRUEVISION-XFILE." and a
// zero) is TGA 2.0, fmt/402 (kaitai_struct_formats' image/tga.ksy); one
// without is the original format, x-fmt/367 ("Truevision TGA Bitmap" 1.0,
// as the file(1) magic for Targa notes DROID names it).
const char* tgaPronom(const WrittenBytes& bytes) {
    static constexpr std::string_view kFooter("TRUEVISION-XFILE.\0", 18);
    const std::string_view t = bytes.tail;
    return t.size() >= kFooter.size() && t.substr(t.size() - kFooter.size()) == kFooter ? "fmt/402" : "x-fmt/367";
}

}  // namespace

const OutputFormatDescriptor& tgaFormat() {
    using C = ConversionSettings;
    static const OutputFormatDescriptor format{
        .extension = "tga",
        .description = "Truevision Targa",
        .pronomOf = tgaPronom,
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
