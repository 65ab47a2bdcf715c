// JPEG-2000 codestream output. JPEG-2000 keeps no palette: 8-bit pictures are grey.
#include <FreeImage.h>

#include <utility>

#include "engine/formats/jpeg2000/jpeg2000_writer.h"

namespace pixalto {

const OutputFormatDescriptor& j2kFormat() {
    using C = ConversionSettings;
    static const OutputFormatDescriptor format{
        .extension = "j2k",
        .description = "JPEG-2000 Codestream",
        // PRONOM has a "JPEG 2000 Codestream" signature (FF4FFF51 at the start,
        // FFD9 at the end), but its identifier could not be confirmed from the
        // sources at hand (the "Just Solve the File Format Problem" codestream page
        // lists none): none is noted.
        .formatId = FIF_J2K,
        .depths = {8, 24, 32, 48},
        .depthRules = {.greyOnlyAtEightBits = true},
        .options = {&C::j2kBpp},
        .write = [](Bitmap bitmap, const WriteJob& job) { return writeJpeg2000Output(std::move(bitmap), job, true); },
        // FreeImage writes JPEG 2000 at its rate of 16:1 (pictures too small for
        // that budget are written losslessly by our own writer): the output is
        // measured against the picture, not compared pixel for pixel.
        .lossy = alwaysLossy,
        // Read back by FreeImage: DevIL has no reader.
        .readBack = Readback::FreeImage,
    };
    return format;
}

}  // namespace pixalto
