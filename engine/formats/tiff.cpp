// TIFF output: FreeImage's writer for RGB, the own writer for pictures in
// the CMYK or CIE L*a*b* colour model.
#include <FreeImage.h>

#include <utility>

#include "engine/formats/freeimage_writer.h"
#include "engine/formats/tiff/tiff_colour_writer.h"

namespace pixalto {

namespace {

int saveFlags(const ConversionSettings& s) {
    return pickFlag(s.tiffCompression, {TIFF_NONE, TIFF_CCITTFAX3, TIFF_CCITTFAX4, TIFF_PACKBITS, TIFF_DEFLATE,
                                        TIFF_ADOBE_DEFLATE, TIFF_LZW, TIFF_JPEG, TIFF_LOGLUV}) |
           (s.tiffColorMode == 1 ? TIFF_CMYK : 0);
}

bool write(Bitmap bitmap, const WriteJob& job) {
    const auto model = static_cast<TiffColourModel>(job.settings.tiffColorMode);
    if (tiffColourModelApplies(bitmap.get(), model))
        return job.intoFile(
            [&](std::FILE* file) { return writeTiffColourModel(bitmap.get(), model, job.saveFlags, file); });
    return freeImageWriter(std::move(bitmap), job);
}

}  // namespace

const OutputFormatDescriptor& tiffFormat() {
    using C = ConversionSettings;
    static const OutputFormatDescriptor format{
        .extension = "tiff",
        .description = "Tagged Image File Format",
        // TIFF (all baseline versions under one identifier), as the format
        // registry at the-fr.org lists it beside its PRONOM record.
        .pronom = "fmt/353",
        .formatId = FIF_TIFF,
        .depths = {1, 4, 8, 24, 32, 48, 96},
        .options = {&C::tiffBpp, &C::tiffCompression, &C::tiffColorMode},
        .saveFlags = saveFlags,
        .write = write,
    };
    return format;
}

}  // namespace pixalto
