// JPEG-2000 file output (JP2). JPEG-2000 keeps no palette: 8-bit pictures are grey.
#include <FreeImage.h>

#include <utility>

#include "engine/formats/jpeg2000/jpeg2000_writer.h"

namespace pixalto {

const OutputFormatDescriptor& jp2Format() {
    using C = ConversionSettings;
    static const OutputFormatDescriptor format{
        .extension = "jp2",
        .description = "JPEG-2000 File Format",
        // JP2, the JPEG 2000 file format, x-fmt/392: PRONOM's record as
        // the-fr.org mirrors it and the "Just Solve the File Format Problem"
        // JP2 page.
        .pronom = "x-fmt/392",
        .formatId = FIF_JP2,
        .depths = {8, 24, 32, 48},
        .depthRules = {.greyOnlyAtEightBits = true},
        .options = {&C::jp2Bpp},
        .write = [](Bitmap bitmap, const WriteJob& job) { return writeJpeg2000Output(std::move(bitmap), job, false); },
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
