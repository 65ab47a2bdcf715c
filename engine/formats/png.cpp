// PNG output: the picture's rows go to the PNG encoder beside this file
// (libdeflate). FreeImage's own writer keeps what this one does not write:
// colour profiles, texts, transparency tables, background colours and pixel
// types other than 1, 4, 8, 24 and 32 bits and 48-bit RGB. 32-bit pictures
// keep their alpha channel even where it is opaque everywhere.
#include <FreeImage.h>

#include <cstring>
#include <optional>

#include "engine/formats/freeimage_writer.h"
#include "engine/formats/png_encoder.h"

namespace pixalto {

namespace {

int saveFlags(const ConversionSettings& s) {
    return pickFlag(s.pngCompression, {PNG_Z_NO_COMPRESSION, PNG_Z_BEST_SPEED, PNG_Z_DEFAULT_COMPRESSION,
                                       PNG_Z_BEST_COMPRESSION}) |
           (s.pngInterlaced ? PNG_INTERLACED : 0);
}

// The zlib level of the save flags as FreeImage reads them: 1 to 9 in the
// low bits, 0 for no compression, otherwise zlib's default of 6.
int zlibLevelOf(int flags) {
    const int level = flags & 0x0F;
    if (level >= 1 && level <= 9) return level;
    return (flags & PNG_Z_NO_COMPRESSION) ? 0 : 6;
}

// How a scan line becomes a PNG row.
enum class RowForm { Copy, Invert, Bgr, Bgra, Rgb16 };

struct PngPlan {
    PngLayout layout;
    RowForm form = RowForm::Copy;
};

// Whatever FreeImage would write beyond pixels, resolution and palette.
bool hasExtras(FIBITMAP* dib) {
    const FIICCPROFILE* profile = FreeImage_GetICCProfile(dib);
    return (profile && profile->size && profile->data) || FreeImage_GetMetadataCount(FIMD_COMMENTS, dib) > 0 ||
           FreeImage_GetMetadataCount(FIMD_XMP, dib) > 0 || FreeImage_HasBackgroundColor(dib) ||
           (FreeImage_IsTransparent(dib) && FreeImage_GetTransparencyCount(dib) > 0);
}

// The PNG form of the picture that FreeImage's writer would choose, or none
// for a picture left to FreeImage.
std::optional<PngPlan> planFor(FIBITMAP* dib, bool interlaced) {
    PngPlan plan;
    PngLayout& layout = plan.layout;
    layout.width = FreeImage_GetWidth(dib);
    layout.height = FreeImage_GetHeight(dib);
    layout.dotsPerMeterX = FreeImage_GetDotsPerMeterX(dib);
    layout.dotsPerMeterY = FreeImage_GetDotsPerMeterY(dib);
    layout.interlaced = interlaced;
    const FREE_IMAGE_TYPE type = FreeImage_GetImageType(dib);
    const unsigned bpp = FreeImage_GetBPP(dib);
    if (type == FIT_BITMAP && bpp == 32) {
        layout.color = PngColor::Rgba;
        plan.form = RowForm::Bgra;
        return plan;
    }
    if (hasExtras(dib)) return std::nullopt;
    if (type == FIT_RGB16) {
        layout.sampleBits = 16;
        plan.form = RowForm::Rgb16;
        return plan;
    }
    if (type != FIT_BITMAP) return std::nullopt;
    if (bpp == 24) {
        plan.form = RowForm::Bgr;
        return plan;
    }
    if (bpp != 1 && bpp != 4 && bpp != 8) return std::nullopt;
    layout.sampleBits = static_cast<uint8_t>(bpp);
    switch (FreeImage_GetColorType(dib)) {
    case FIC_MINISWHITE:
        plan.form = RowForm::Invert;
        [[fallthrough]];
    case FIC_MINISBLACK:
        layout.color = PngColor::Grey;
        return plan;
    case FIC_PALETTE: {
        layout.color = PngColor::Palette;
        const RGBQUAD* palette = FreeImage_GetPalette(dib);
        if (!palette) return std::nullopt;
        for (unsigned i = 0; i < (1u << bpp); ++i)
            layout.palette.insert(layout.palette.end(), {palette[i].rgbRed, palette[i].rgbGreen, palette[i].rgbBlue});
        return plan;
    }
    default:
        return std::nullopt;
    }
}

void fillRow(FIBITMAP* dib, RowForm form, size_t bytes, uint32_t y, uint8_t* out) {
    const BYTE* in = FreeImage_GetScanLine(dib, static_cast<int>(FreeImage_GetHeight(dib) - 1 - y));
    switch (form) {
    case RowForm::Copy:
        std::memcpy(out, in, bytes);
        break;
    case RowForm::Invert:
        for (size_t i = 0; i < bytes; ++i) out[i] = static_cast<uint8_t>(~in[i]);
        break;
    case RowForm::Bgr:
    case RowForm::Bgra: {
        const size_t step = form == RowForm::Bgra ? 4 : 3;
        for (size_t i = 0; i < bytes; i += step, in += step) {
            out[i] = in[FI_RGBA_RED];
            out[i + 1] = in[FI_RGBA_GREEN];
            out[i + 2] = in[FI_RGBA_BLUE];
            if (step == 4) out[i + 3] = in[FI_RGBA_ALPHA];
        }
        break;
    }
    case RowForm::Rgb16: {
        const auto* pixel = reinterpret_cast<const FIRGB16*>(in);
        for (size_t i = 0; i < bytes; i += 6, ++pixel) {
            const WORD samples[3] = {pixel->red, pixel->green, pixel->blue};
            for (int k = 0; k < 3; ++k) {
                out[i + 2 * k] = static_cast<uint8_t>(samples[k] >> 8);
                out[i + 2 * k + 1] = static_cast<uint8_t>(samples[k] & 0xFF);
            }
        }
        break;
    }
    }
}

bool writePng(Bitmap bitmap, const WriteJob& job) {
    FIBITMAP* dib = bitmap.get();
    const std::optional<PngPlan> plan = dib ? planFor(dib, (job.saveFlags & PNG_INTERLACED) != 0) : std::nullopt;
    if (!plan) return freeImageWriter(std::move(bitmap), job);
    const size_t bytes = pngRowBytes(plan->layout);
    const PngRowSource rows = [&](uint32_t y, uint8_t* row) { fillRow(dib, plan->form, bytes, y, row); };
    return job.intoFile(
        [&](std::FILE* file) { return writePngFile(plan->layout, rows, zlibLevelOf(job.saveFlags), file); });
}

}  // namespace

const OutputFormatDescriptor& pngFormat() {
    using C = ConversionSettings;
    static const OutputFormatDescriptor format{
        .extension = "png",
        .description = "Portable Network Graphics",
        // PNG 1.2 (the version our encoder and libpng write), as listed in kaitai_struct_formats' image/png.ksy.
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
