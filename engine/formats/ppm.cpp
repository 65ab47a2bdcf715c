// PPM output, written by FreeImage.
#include <FreeImage.h>

#include "engine/formats/freeimage_writer.h"
#include "engine/formats/netpbm_pronom.h"

namespace pixalto {

const OutputFormatDescriptor& ppmFormat() {
    using C = ConversionSettings;
    static const OutputFormatDescriptor format{
        .extension = "ppm",
        .description = "Portable Pixelmap",
        .pronomOf = netpbmPronom,
        .formatId = FIF_PPM,
        .depths = {24, 48},
        .options = {&C::ppmBpp},
        .write = freeImageWriter,
        // Read back by FreeImage: DevIL misreads 16-bit samples.
        .readBack = Readback::FreeImage,
    };
    return format;
}

}  // namespace pixalto
