#include "engine/formats/png_rgba_writer.h"

#include <png.h>

#include <csetjmp>
#include <string>

#include "engine/formats/library_messages.h"
#include "platform/interrupts.h"

namespace pixalto {

namespace {

void writeData(png_structp png, png_bytep data, png_size_t length) {
    auto* file = static_cast<std::FILE*>(png_get_io_ptr(png));
    if (interrupted() || std::fwrite(data, 1, length, file) != length)
        png_error(png, "cannot write the file");
}
void flushNothing(png_structp) {}
[[noreturn]] void onError(png_structp png, png_const_charp message) {
    passLibraryMessage(std::string("libpng: ") + message);
    png_longjmp(png, 1);
}
void onWarning(png_structp, png_const_charp message) {
    passLibraryMessage(std::string("libpng: ") + message);
}

// Nothing here may need a destructor: an error of libpng jumps out of it.
bool writeRows(png_structp png, png_infop info, RgbaRows& picture, int zlibLevel, bool interlaced,
               std::FILE* file) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, file, writeData, flushNothing);
    png_set_IHDR(png, info, picture.width, picture.height, 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
                 PNG_FILTER_TYPE_BASE);
    if (zlibLevel >= 0) png_set_compression_level(png, zlibLevel);
    png_set_pHYs(png, info, picture.dotsPerMeterX, picture.dotsPerMeterY, PNG_RESOLUTION_METER);
    png_write_info(png, info);
    png_set_bgr(png);
    png_write_image(png, picture.rows.data());
    png_write_end(png, info);
    return true;
}

}  // namespace

bool writeRgbaPng(RgbaRows& picture, int zlibLevel, bool interlaced, std::FILE* file) {
    if (picture.rows.size() != picture.height || picture.width == 0) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const bool written = info && writeRows(png, info, picture, zlibLevel, interlaced, file);
    png_destroy_write_struct(&png, &info);
    return written;
}

}  // namespace pixalto
