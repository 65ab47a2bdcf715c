// OpenEXR output, written by FreeImage.
#include <FreeImage.h>

#include "engine/formats/freeimage_writer.h"

namespace pixalto {

const OutputFormatDescriptor& exrFormat() {
    using C = ConversionSettings;
    static const OutputFormatDescriptor format{
        .extension = "exr",
        .description = "ILM OpenEXR",
        .formatId = FIF_EXR,
        .depths = {96},
        .options = {&C::exrBpp, &C::exrCompression},
        .saveFlags = [](const C& s) { return pickFlag(s.exrCompression, {EXR_NONE, EXR_ZIP, EXR_PIZ, EXR_PXR24, EXR_B44}); },
        .write = freeImageWriter,
        .lossy = alwaysLossy,
        // Read back by FreeImage: DevIL has no reader.
        .readBack = Readback::FreeImage,
    };
    return format;
}

}  // namespace pixalto
