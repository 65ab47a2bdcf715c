// OpenEXR output, written by FreeImage.
#include <FreeImage.h>

#include "engine/formats/freeimage_writer.h"

namespace pixalto {

const OutputFormatDescriptor& exrFormat() {
    using C = ConversionSettings;
    static const OutputFormatDescriptor format{
        .extension = "exr",
        .description = "ILM OpenEXR",
        // OpenEXR (version 2, the version the published format describes), fmt/1001:
        // PRONOM's record as the-fr.org mirrors it and the "Just Solve the File
        // Format Problem" OpenEXR page; the writer's files begin 76 2F 31 01 02.
        .pronom = "fmt/1001",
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
