// PCX output, written by DevIL.
#include <IL/il.h>

#include "engine/formats/devil_writer.h"

namespace pixalto {

const OutputFormatDescriptor& pcxFormat() {
    using C = ConversionSettings;
    static const OutputFormatDescriptor format{
        .extension = "pcx",
        .description = "ZSoft Paintbrush",
        // PCX version 5 (DevIL writes that version): see pcxPronomId in engine/run/journal.cpp.
        .pronom = "fmt/90",
        .formatId = IL_PCX,
        .depths = {24},
        .options = {&C::pcxBpp},
        .write = devilWriter,
        // Read back by FreeImage: written by DevIL.
        .readBack = Readback::FreeImage,
    };
    return format;
}

}  // namespace pixalto
