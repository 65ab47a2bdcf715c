// JPEG XR output. The JPEG XR writer of the system's FreeImage fails on every
// picture, so the picture is encoded losslessly with jxrlib itself. JPEG XR
// keeps no palette: 8-bit pictures are grey.
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include <FreeImage.h>

#include "engine/formats/jxr/jxr_encoder.h"
#include "engine/formats/output_format.h"

namespace pixalto {

namespace {

FIBITMAP* toGreyscale(FIBITMAP* dib) { return FreeImage_ConvertToGreyscale(dib); }
FIBITMAP* to24Bits(FIBITMAP* dib) { return FreeImage_ConvertTo24Bits(dib); }
FIBITMAP* toRgbFloat(FIBITMAP* dib) { return FreeImage_ConvertToRGBF(dib); }

struct EncoderInput {
    Bitmap converted;  // holds the pixels when a conversion was needed
    FIBITMAP* dib = nullptr;
    JxrPixels layout = JxrPixels::Bgr24;
    size_t bytesPerPixel = 3;
};

bool prepare(FIBITMAP* source, EncoderInput& in) {
    const FREE_IMAGE_TYPE type = FreeImage_GetImageType(source);
    const unsigned bpp = FreeImage_GetBPP(source);
    const bool grey = type == FIT_BITMAP && bpp <= 8 && FreeImage_GetColorType(source) == FIC_MINISBLACK;
    FIBITMAP* (*convert)(FIBITMAP*) = nullptr;
    if (type == FIT_RGB16) {
        in.layout = JxrPixels::Rgb48;
        in.bytesPerPixel = 6;
    } else if (type == FIT_RGBF || type == FIT_RGBAF) {
        // Floating-point pictures keep their linear light, 32-bit float a channel.
        in.layout = JxrPixels::RgbFloat96;
        in.bytesPerPixel = 12;
        if (type != FIT_RGBF) convert = toRgbFloat;
    } else if (type == FIT_BITMAP && bpp == 32) {
        in.layout = JxrPixels::Bgra32;
        in.bytesPerPixel = 4;
    } else if (grey) {
        in.layout = JxrPixels::Grey8;
        in.bytesPerPixel = 1;
        if (bpp != 8) convert = toGreyscale;
    } else if (type != FIT_BITMAP || bpp != 24) {
        convert = to24Bits;
    }
    if (convert) in.converted = Bitmap(convert(source));
    in.dib = convert ? in.converted.get() : source;
    return in.dib != nullptr;
}

// jxrlib turns a float smaller than about 2^-35 into a wrong value (its
// conversion shifts the mantissa by 32 places or more), where the coding
// would give 0: from 1/8 down it steps by 2^-16. Such values are written as
// the 0 they round to; 2^-24 leaves a wide margin on both sides.
void flushTinyFloats(uint8_t* floats, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        float value = 0;
        std::memcpy(&value, floats + i * sizeof value, sizeof value);
        if (std::fabs(value) < 0x1p-24f) std::memset(floats + i * sizeof value, 0, sizeof value);
    }
}

bool write(Bitmap bitmap, const WriteJob& job) {
    FIBITMAP* dib = bitmap.get();
    if (!dib) return false;
    EncoderInput in;
    if (!prepare(dib, in)) return false;
    const unsigned width = FreeImage_GetWidth(in.dib);
    const unsigned height = FreeImage_GetHeight(in.dib);
    const size_t stride = static_cast<size_t>(width) * in.bytesPerPixel;

    // Rows top first, packed.
    std::unique_ptr<uint8_t[]> pixels(new (std::nothrow) uint8_t[stride * height]);
    if (!pixels) return false;
    for (unsigned y = 0; y < height; ++y)
        std::memcpy(pixels.get() + static_cast<size_t>(y) * stride,
                    FreeImage_GetScanLine(in.dib, static_cast<int>(height - 1 - y)), stride);
    if (in.layout == JxrPixels::RgbFloat96)
        flushTinyFloats(pixels.get(), stride * height / sizeof(float));

    // jxrlib writes the claimed file by name; the open handle stays untouched.
    return job.intoFile(
        [&](std::FILE* file) { return encodeJpegXr(file, pixels.get(), width, height, stride, in.layout); });
}

}  // namespace

const OutputFormatDescriptor& jxrFormat() {
    using C = ConversionSettings;
    static const OutputFormatDescriptor format{
        .extension = "jxr",
        .description = "JPEG XR Image Format",
        // JPEG Extended Range, fmt/590: the identifier DROID reports for .jxr files
        // (as quoted on the TrID forum's JPEG XR thread); the writer stores the
        // II BC 01 header of that format.
        .pronom = "fmt/590",
        .formatId = FIF_JXR,
        .depths = {1, 8, 16, 24, 32, 48, 96},
        .depthRules = {.greyOnlyAtEightBits = true},
        .options = {&C::jxrBpp},
        .saveFlags = [](const C&) { return JXR_LOSSLESS; },
        .write = write,
        // Neither FreeImage (whose reader fails on every file) nor DevIL reads
        // JPEG XR: jxrlib's decoder reads it back. Its float channels come
        // back rounded (kJxrFloatMantissaBits): 96-bit outputs are measured
        // and checked against the coding's step.
        .readBack = Readback::JxrLib,
    };
    return format;
}

}  // namespace pixalto
