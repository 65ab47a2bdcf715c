// Windows icon output: FreeImage's writer where it handles the picture, the
// own icon writer otherwise. 16-bit icons are 5-5-5.
#include <FreeImage.h>

#include <utility>

#include "engine/formats/freeimage_writer.h"
#include "engine/formats/ico/ico_writer.h"

namespace pixalto {

namespace {

// Icons are at most 128 by 128: a larger picture is squeezed to exactly that.
Bitmap limitIconSize(Bitmap bitmap) {
    if (bitmap.width() <= 128 && bitmap.height() <= 128) return bitmap;
    return bitmap.then([](FIBITMAP* dib) { return FreeImage_Rescale(dib, 128, 128, FILTER_BICUBIC); });
}

bool write(Bitmap bitmap, const WriteJob& job) {
    if (!bitmap) return false;
    if (!freeImageWritesIcon(bitmap.get()))
        return job.intoFile([&](std::FILE* file) { return writeIcon(bitmap.get(), file); });
    return freeImageWriter(std::move(bitmap), job);
}

}  // namespace

const OutputFormatDescriptor& icoFormat() {
    using C = ConversionSettings;
    static const OutputFormatDescriptor format{
        .extension = "ico",
        .description = "Windows Icon",
        // Windows icon, x-fmt/418: kaitai_struct_formats' image/ico.ksy.
        .pronom = "x-fmt/418",
        .formatId = FIF_ICO,
        .depths = {1, 4, 8, 16, 24, 32},
        .depthRules = {.rgb555AtSixteenBits = true},
        .options = {&C::icoBpp},
        .fitPicture = limitIconSize,
        .write = write,
        // Read back by FreeImage: DevIL reads 16-bit icons as one pixel.
        .readBack = Readback::FreeImage,
    };
    return format;
}

}  // namespace pixalto
