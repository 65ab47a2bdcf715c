// GIF output, written by FreeImage.
#include <FreeImage.h>

#include "engine/formats/freeimage_writer.h"

namespace pixalto {

namespace {

// GIF87a is fmt/3, GIF89a fmt/4 (the PRONOM identifiers in
// kaitai_struct_formats' image/gif.ksy); the version is the signature's
// last three bytes. FreeImage writes 89a.
const char* gifPronom(const WrittenBytes& bytes) {
    const std::string_view signature = bytes.head.substr(0, 6);
    return signature == "GIF87a" ? "fmt/3" : signature == "GIF89a" ? "fmt/4" : "";
}

}  // namespace

const OutputFormatDescriptor& gifFormat() {
    using C = ConversionSettings;
    static const OutputFormatDescriptor format{
        .extension = "gif",
        .description = "Graphics Interchange Format",
        .pronomOf = gifPronom,
        .formatId = FIF_GIF,
        .depths = {8},
        .options = {&C::gifBpp},
        .write = freeImageWriter,
    };
    return format;
}

}  // namespace pixalto
