// PGM output, written by FreeImage. It would store the palette indices of an
// 8-bit picture as grey levels, so 8-bit pictures are made grey first.
#include <FreeImage.h>

#include "engine/formats/freeimage_writer.h"
#include "engine/formats/netpbm_pronom.h"

namespace pixalto {

const OutputFormatDescriptor& pgmFormat() {
    using C = ConversionSettings;
    static const OutputFormatDescriptor format{
        .extension = "pgm",
        .description = "Portable Greymap",
        .pronomOf = netpbmPronom,
        .formatId = FIF_PGM,
        .depths = {8},
        .depthRules = {.greyOnlyAtEightBits = true},
        .options = {&C::pgmBpp},
        .write = freeImageWriter,
    };
    return format;
}

}  // namespace pixalto
