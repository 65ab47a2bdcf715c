#include "engine/formats/tiff/tiff_colour_writer.h"

#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace pixalto {

namespace {

// libtiff writes through the open temporary file.
tsize_t readNothing(thandle_t, tdata_t, tsize_t) { return 0; }
tsize_t writeData(thandle_t file, tdata_t data, tsize_t size) {
    return static_cast<tsize_t>(std::fwrite(data, 1, static_cast<size_t>(size), static_cast<std::FILE*>(file)));
}
toff_t seekTo(thandle_t file, toff_t offset, int whence) {
    auto* f = static_cast<std::FILE*>(file);
    if (std::fseek(f, static_cast<long>(offset), whence) != 0) return static_cast<toff_t>(-1);
    return static_cast<toff_t>(std::ftell(f));
}
int closeNothing(thandle_t) { return 0; }
toff_t sizeOf(thandle_t file) {
    auto* f = static_cast<std::FILE*>(file);
    const long at = std::ftell(f);
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fseek(f, at, SEEK_SET);
    return static_cast<toff_t>(size);
}
int mapNothing(thandle_t, tdata_t*, toff_t*) { return 0; }
void unmapNothing(thandle_t, tdata_t, toff_t) {}

uint16_t compressionOf(int flags) {
    if (flags & TIFF_NONE) return COMPRESSION_NONE;
    if (flags & TIFF_PACKBITS) return COMPRESSION_PACKBITS;
    if (flags & TIFF_DEFLATE) return COMPRESSION_DEFLATE;
    if (flags & TIFF_ADOBE_DEFLATE) return COMPRESSION_ADOBE_DEFLATE;
    // LZW, and the fax, JPEG and LogLuv schemes, which hold no ink or Lab samples.
    return COMPRESSION_LZW;
}

double linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

// D65, the white point of sRGB.
constexpr double kWhite[3] = {0.950456, 1.0, 1.088754};

double labCurve(double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0; }

// Channels from 0 to 1 into the samples of the model, each from 0 to 1 (Lab:
// L from 0 to 1, a and b from -0.5 to 0.5 of the full scale of 256 levels).
void convertPixel(const double rgb[3], TiffColourModel model, double out[4]) {
    if (model == TiffColourModel::Cmyk) {
        const double k = 1.0 - std::max({rgb[0], rgb[1], rgb[2]});
        for (int c = 0; c < 3; ++c) out[c] = k >= 1.0 ? 0.0 : (1.0 - rgb[c] - k) / (1.0 - k);
        out[3] = k;
        return;
    }
    const double r = linear(rgb[0]), g = linear(rgb[1]), b = linear(rgb[2]);
    const double xyz[3] = {0.4124564 * r + 0.3575761 * g + 0.1804375 * b,
                           0.2126729 * r + 0.7151522 * g + 0.0721750 * b,
                           0.0193339 * r + 0.1191920 * g + 0.9503041 * b};
    const double fx = labCurve(xyz[0] / kWhite[0]), fy = labCurve(xyz[1] / kWhite[1]),
                 fz = labCurve(xyz[2] / kWhite[2]);
    out[0] = (116.0 * fy - 16.0) / 100.0;
    out[1] = 500.0 * (fx - fy) / 256.0;
    out[2] = 200.0 * (fy - fz) / 256.0;
}

// One row of the picture in the model's samples.
template <typename Sample>
void convertRow(FIBITMAP* dib, unsigned y, TiffColourModel model, std::vector<Sample>& row) {
    const bool wide = FreeImage_GetImageType(dib) != FIT_BITMAP;
    const unsigned width = FreeImage_GetWidth(dib);
    const unsigned height = FreeImage_GetHeight(dib);
    const unsigned step = FreeImage_GetBPP(dib) / (wide ? 16 : 8);
    const bool alpha = step == 4;
    const unsigned colourSamples = model == TiffColourModel::Cmyk ? 4 : 3;
    const unsigned samples = colourSamples + (alpha ? 1 : 0);
    const double full = wide ? 65535.0 : 255.0;
    const BYTE* line = FreeImage_GetScanLine(dib, static_cast<int>(height - 1 - y));
    row.resize(size_t{width} * samples);
    for (unsigned x = 0; x < width; ++x) {
        double rgb[3], out[4] = {};
        double a = 1.0;
        if (wide) {
            const auto* p = reinterpret_cast<const WORD*>(line) + x * step;
            for (int c = 0; c < 3; ++c) rgb[c] = p[c] / full;
            if (alpha) a = p[3] / full;
        } else {
            const BYTE* p = line + x * step;
            rgb[0] = p[FI_RGBA_RED] / full;
            rgb[1] = p[FI_RGBA_GREEN] / full;
            rgb[2] = p[FI_RGBA_BLUE] / full;
            if (alpha) a = p[FI_RGBA_ALPHA] / full;
        }
        convertPixel(rgb, model, out);
        Sample* s = row.data() + size_t{x} * samples;
        for (unsigned c = 0; c < colourSamples; ++c) {
            // Lab's a and b are signed samples in two's complement.
            const bool signedSample = model == TiffColourModel::Lab && c > 0;
            const double v = std::lround(out[c] * (signedSample ? full + 1 : full));
            // A negative value reaches the unsigned sample through a whole
            // number (modulo arithmetic); a double never converts below zero.
            if (signedSample) s[c] = static_cast<Sample>(static_cast<long>(v));
            else s[c] = static_cast<Sample>(std::clamp(v, 0.0, full));
        }
        if (alpha) s[colourSamples] = static_cast<Sample>(std::lround(a * full));
    }
}

template <typename Sample>
bool writeRows(TIFF* tiff, FIBITMAP* dib, TiffColourModel model) {
    std::vector<Sample> row;
    for (unsigned y = 0; y < FreeImage_GetHeight(dib); ++y) {
        convertRow(dib, y, model, row);
        if (TIFFWriteScanline(tiff, row.data(), y, 0) < 0) return false;
    }
    return true;
}

}  // namespace

bool tiffColourModelApplies(FIBITMAP* dib, TiffColourModel model) {
    if (!dib || model == TiffColourModel::Rgb) return false;
    const FREE_IMAGE_TYPE type = FreeImage_GetImageType(dib);
    const unsigned bpp = FreeImage_GetBPP(dib);
    return (type == FIT_BITMAP && (bpp == 24 || bpp == 32)) || type == FIT_RGB16 || type == FIT_RGBA16;
}

bool writeTiffColourModel(FIBITMAP* dib, TiffColourModel model, int saveFlags, std::FILE* file) {
    if (!tiffColourModelApplies(dib, model)) return false;
    TIFF* tiff = TIFFClientOpen("output", "w", file, readNothing, writeData, seekTo, closeNothing, sizeOf, mapNothing,
                                unmapNothing);
    if (!tiff) return false;
    const bool wide = FreeImage_GetImageType(dib) != FIT_BITMAP;
    const bool alpha = FreeImage_GetBPP(dib) == (wide ? 64u : 32u);
    const uint16_t colourSamples = model == TiffColourModel::Cmyk ? 4 : 3;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, FreeImage_GetWidth(dib));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, FreeImage_GetHeight(dib));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, wide ? 16 : 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, colourSamples + (alpha ? 1 : 0));
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, compressionOf(saveFlags));
    if (model == TiffColourModel::Cmyk) {
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_SEPARATED);
        TIFFSetField(tiff, TIFFTAG_INKSET, INKSET_CMYK);
    } else {
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_CIELAB);
        float white[2] = {static_cast<float>(kWhite[0] / (kWhite[0] + kWhite[1] + kWhite[2])),
                          static_cast<float>(kWhite[1] / (kWhite[0] + kWhite[1] + kWhite[2]))};
        TIFFSetField(tiff, TIFFTAG_WHITEPOINT, white);
    }
    if (alpha) {
        const uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
    }
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
    const bool ok = wide ? writeRows<uint16_t>(tiff, dib, model) : writeRows<uint8_t>(tiff, dib, model);
    const bool flushed = ok && TIFFFlush(tiff) == 1;
    TIFFClose(tiff);
    return flushed;
}

}  // namespace pixalto
