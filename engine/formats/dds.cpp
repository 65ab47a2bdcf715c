// DirectDraw surface output, written by DevIL with mipmaps.
#include <IL/il.h>

#include <utility>

#include "engine/formats/devil_writer.h"

namespace pixalto {

const OutputFormatDescriptor& ddsFormat() {
    using C = ConversionSettings;
    static const OutputFormatDescriptor format{
        .extension = "dds",
        .description = "DirectDraw Surface",
        .formatId = IL_DDS,
        .depths = {32},
        .options = {&C::ddsBpp},
        .write = [](Bitmap bitmap, const WriteJob& job) {
            return writeWithDevIL(std::move(bitmap), true, job);
        },
    };
    return format;
}

}  // namespace pixalto
