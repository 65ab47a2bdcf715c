// Radiance HDR output, written by FreeImage.
#include <FreeImage.h>

#include "engine/formats/freeimage_writer.h"

namespace pixalto {

const OutputFormatDescriptor& hdrFormat() {
    using C = ConversionSettings;
    static const OutputFormatDescriptor format{
        .extension = "hdr",
        .description = "High Dynamic Range Image",
        // Radiance HDR, fmt/591: the "Just Solve the File Format Problem" Radiance
        // HDR page; the writer's files begin "#?RADIANCE".
        .pronom = "fmt/591",
        .formatId = FIF_HDR,
        .depths = {96},
        .options = {&C::hdrBpp},
        .write = freeImageWriter,
        .lossy = alwaysLossy,
    };
    return format;
}

}  // namespace pixalto
