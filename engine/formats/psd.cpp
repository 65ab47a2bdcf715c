// Photoshop output, written by DevIL.
#include <IL/il.h>

#include "engine/formats/devil_writer.h"

namespace pixalto {

const OutputFormatDescriptor& psdFormat() {
    using C = ConversionSettings;
    static const OutputFormatDescriptor format{
        .extension = "psd",
        .description = "Adobe Photoshop",
        // No PRONOM identifier for Adobe Photoshop files was found in the sources at hand (the
        // "Just Solve the File Format Problem" wiki, PRONOM's pages and their
        // mirrors): none is noted.
        .formatId = IL_PSD,
        .depths = {32},
        .options = {&C::psdBpp},
        .write = devilWriter,
        // Read back by FreeImage: written by DevIL.
        .readBack = Readback::FreeImage,
    };
    return format;
}

}  // namespace pixalto
