// X11 pixmap output, written by the own XPM writer (engine/formats/xpm).
#include <FreeImage.h>

#include "engine/formats/output_format.h"
#include "engine/formats/xpm/xpm_writer.h"

namespace pixalto {

namespace {

bool write(Bitmap bitmap, const WriteJob& job) {
    if (!bitmap) return false;
    return job.intoFile([&](std::FILE* file) { return writeXpm(bitmap.get(), file); });
}

}  // namespace

const OutputFormatDescriptor& xpmFormat() {
    using C = ConversionSettings;
    static const OutputFormatDescriptor format{
        .extension = "xpm",
        .description = "X11 Pixmap Format",
        // No PRONOM identifier for X PixMap files was found in the sources at hand (the
        // "Just Solve the File Format Problem" wiki, PRONOM's pages and their
        // mirrors): none is noted.
        .formatId = FIF_XPM,
        .depths = {24},
        .options = {&C::xpmBpp},
        .write = write,
        // Read back by FreeImage: DevIL's reader is not safe on every file.
        .readBack = Readback::FreeImage,
    };
    return format;
}

}  // namespace pixalto
