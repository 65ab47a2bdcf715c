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
        // No PRONOM identifier for DirectDraw Surface files was found in the sources at hand (the
        // "Just Solve the File Format Problem" wiki, PRONOM's pages and their
        // mirrors): none is noted.
        .formatId = IL_DDS,
        .depths = {32},
        .options = {&C::ddsBpp},
        .write = [](Bitmap bitmap, const WriteJob& job) {
            return writeWithDevIL(std::move(bitmap), true, job);
        },
        .lossy = alwaysLossy,
        // Read back by DevIL, which wrote it: FreeImage reads only the whole 4x4 blocks of a
        // picture whose sides are no multiples of 4.
        .readBack = Readback::DevIL,
    };
    return format;
}

}  // namespace pixalto
