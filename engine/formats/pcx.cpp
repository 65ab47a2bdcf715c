// PCX output, written by DevIL.
#include <IL/il.h>

#include "engine/formats/devil_writer.h"

namespace pixalto {

const OutputFormatDescriptor& pcxFormat() {
    using C = ConversionSettings;
    static const OutputFormatDescriptor format{
        .extension = "pcx",
        .description = "ZSoft Paintbrush",
        .formatId = IL_PCX,
        .depths = {24},
        .options = {&C::pcxBpp},
        .write = devilWriter,
    };
    return format;
}

}  // namespace pixalto
