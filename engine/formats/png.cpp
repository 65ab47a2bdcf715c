// PNG output, written by FreeImage; 32-bit pictures by libpng, so that they
// keep their alpha channel.
#include <FreeImage.h>

#include "engine/formats/freeimage_writer.h"
#include "engine/formats/png_rgba_writer.h"

namespace pixalto {

namespace {

int saveFlags(const ConversionSettings& s) {
    return pickFlag(s.pngCompression, {PNG_Z_NO_COMPRESSION, PNG_Z_BEST_SPEED, PNG_Z_DEFAULT_COMPRESSION,
                                       PNG_Z_BEST_COMPRESSION}) |
           (s.pngInterlaced ? PNG_INTERLACED : 0);
}

// The zlib level of the save flags, as FreeImage reads them.
int zlibLevelOf(int flags) {
    const int level = flags & 0x0F;
    if (level >= 1 && level <= 9) return level;
    return (flags & PNG_Z_NO_COMPRESSION) ? 0 : -1;
}

bool writePng(Bitmap bitmap, const WriteJob& job) {
    FIBITMAP* dib = bitmap.get();
    if (!dib || FreeImage_GetImageType(dib) != FIT_BITMAP || bitmap.bpp() != 32 ||
        FREEIMAGE_COLORORDER != FREEIMAGE_COLORORDER_BGR)
        return freeImageWriter(std::move(bitmap), job);
    RgbaRows picture{static_cast<uint32_t>(bitmap.width()),
                     static_cast<uint32_t>(bitmap.height()),
                     {},
                     FreeImage_GetDotsPerMeterX(dib),
                     FreeImage_GetDotsPerMeterY(dib)};
    for (uint32_t y = 0; y < picture.height; ++y)
        picture.rows.push_back(FreeImage_GetScanLine(dib, static_cast<int>(picture.height - 1 - y)));
    return job.intoFile([&](std::FILE* file) {
        return writeRgbaPng(picture, zlibLevelOf(job.saveFlags), (job.saveFlags & PNG_INTERLACED) != 0, file);
    });
}

}  // namespace

const OutputFormatDescriptor& pngFormat() {
    using C = ConversionSettings;
    static const OutputFormatDescriptor format{
        .extension = "png",
        .description = "Portable Network Graphics",
        // PNG 1.2 (libpng writes that version), as listed in kaitai_struct_formats' image/png.ksy.
        .pronom = "fmt/13",
        .formatId = FIF_PNG,
        .depths = {1, 4, 8, 24, 32, 48},
        .options = {&C::pngBpp, &C::pngCompression, &C::pngInterlaced},
        .saveFlags = saveFlags,
        .write = writePng,
    };
    return format;
}

}  // namespace pixalto
