#include "engine/output/verify_output.h"

#include <IL/il.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/bitmap.h"
#include "engine/formats/devil_writer.h"
#include "engine/output/verify_jxr.h"

namespace pixalto {

namespace {

// One pixel's red, green, blue and alpha, each from 0 to 1 (floats as stored).
using Colour = std::array<float, 4>;

// How finely the written picture holds each channel: the number of steps
// above 0 (255 for 8 bits, 31 for the five bits of a 16-bit pixel), or 0
// for floats, which must read back exactly.
struct Precision {
    std::array<int, 4> levels{255, 255, 255, 255};
    bool alpha = false;  // the picture has an alpha channel (or transparent palette entries)
    // For channels of fewer than 8 bits: how far an 8-bit read of the
    // channel is shifted to its own bits (3 for 5 bits, 2 for 6).
    std::array<int, 4> shifts{0, 0, 0, 0};
    // A float coding that rounds (JPEG XR's): how far a channel of the given
    // written value may lie off. Null: floats must read back exactly.
    double (*tolerance)(float written) = nullptr;
};

float fromByte(unsigned v) { return static_cast<float>(v) / 255.0f; }
float fromWord(unsigned v) { return static_cast<float>(v) / 65535.0f; }

bool isRgb565(FIBITMAP* dib) {
    return FreeImage_GetRedMask(dib) == FI16_565_RED_MASK && FreeImage_GetGreenMask(dib) == FI16_565_GREEN_MASK &&
           FreeImage_GetBlueMask(dib) == FI16_565_BLUE_MASK;
}

Precision precisionOf(FIBITMAP* dib) {
    Precision p;
    switch (FreeImage_GetImageType(dib)) {
    case FIT_BITMAP:
        if (FreeImage_GetBPP(dib) == 16) p.levels = {31, isRgb565(dib) ? 63 : 31, 31, 255};
        p.alpha = FreeImage_GetBPP(dib) == 32 || (FreeImage_GetBPP(dib) <= 8 && FreeImage_IsTransparent(dib));
        break;
    case FIT_UINT16:
    case FIT_RGB16:
        p.levels = {65535, 65535, 65535, 65535};
        break;
    case FIT_RGBA16:
        p.levels = {65535, 65535, 65535, 65535};
        p.alpha = true;
        break;
    default:  // the float types
        p.levels = {0, 0, 0, 0};
        p.alpha = FreeImage_GetImageType(dib) == FIT_RGBAF;
        break;
    }
    for (size_t ch = 0; ch < p.levels.size(); ++ch) {
        int bits = 0;
        while (bits < 8 && (1 << bits) <= p.levels[ch]) ++bits;
        p.shifts[ch] = p.levels[ch] > 0 && p.levels[ch] < 255 ? 8 - bits : 0;
    }
    return p;
}

// The colours of FreeImage row y (rows count from the bottom).
void freeImageRow(FIBITMAP* dib, unsigned y, std::vector<Colour>& out) {
    const unsigned width = FreeImage_GetWidth(dib);
    out.resize(width);
    const BYTE* line = FreeImage_GetScanLine(dib, static_cast<int>(y));
    const FREE_IMAGE_TYPE type = FreeImage_GetImageType(dib);
    const unsigned bpp = FreeImage_GetBPP(dib);
    if (type == FIT_BITMAP && bpp <= 8) {
        const RGBQUAD* palette = FreeImage_GetPalette(dib);
        const unsigned entries = FreeImage_GetColorsUsed(dib);
        const BYTE* alphas = FreeImage_GetTransparencyTable(dib);
        const unsigned alphaCount = FreeImage_IsTransparent(dib) ? FreeImage_GetTransparencyCount(dib) : 0;
        for (unsigned x = 0; x < width; ++x) {
            const unsigned bit = x * bpp;
            const unsigned index = (line[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
            const RGBQUAD c = index < entries ? palette[index] : RGBQUAD{0, 0, 0, 0};
            out[x] = {fromByte(c.rgbRed), fromByte(c.rgbGreen), fromByte(c.rgbBlue),
                      index < alphaCount ? fromByte(alphas[index]) : 1.0f};
        }
    } else if (type == FIT_BITMAP && bpp == 16) {
        const bool wide = isRgb565(dib);
        const auto* words = reinterpret_cast<const uint16_t*>(line);
        for (unsigned x = 0; x < width; ++x) {
            const unsigned w = words[x];
            out[x] = wide ? Colour{((w >> 11) & 31) / 31.0f, ((w >> 5) & 63) / 63.0f, (w & 31) / 31.0f, 1.0f}
                          : Colour{((w >> 10) & 31) / 31.0f, ((w >> 5) & 31) / 31.0f, (w & 31) / 31.0f, 1.0f};
        }
    } else if (type == FIT_BITMAP) {
        const unsigned step = bpp / 8;
        for (unsigned x = 0; x < width; ++x) {
            const BYTE* px = line + x * step;
            out[x] = {fromByte(px[FI_RGBA_RED]), fromByte(px[FI_RGBA_GREEN]), fromByte(px[FI_RGBA_BLUE]),
                      step == 4 ? fromByte(px[FI_RGBA_ALPHA]) : 1.0f};
        }
    } else {
        // Channels of one size, in red, green, blue, alpha order (or one grey).
        const unsigned channels = type == FIT_RGB16 || type == FIT_RGBF     ? 3
                                  : type == FIT_RGBA16 || type == FIT_RGBAF ? 4
                                                                            : 1;
        const bool words = type == FIT_UINT16 || type == FIT_RGB16 || type == FIT_RGBA16;
        for (unsigned x = 0; x < width; ++x) {
            Colour c{0, 0, 0, 1.0f};
            for (unsigned ch = 0; ch < channels; ++ch) {
                const size_t at = static_cast<size_t>(x) * channels + ch;
                float v = 0;
                if (words) v = fromWord(reinterpret_cast<const uint16_t*>(line)[at]);
                else std::memcpy(&v, line + at * sizeof(float), sizeof v);
                c[ch] = v;
            }
            if (channels == 1) c[1] = c[2] = c[0];
            out[x] = c;
        }
    }
}

// A decoded file: its size and its rows (counted from the bottom).
struct Decoded {
    unsigned width = 0;
    unsigned height = 0;
    std::function<void(unsigned y, std::vector<Colour>& out)> row;
};

// Compares the decode with the written picture; the decode is alive for
// the call only.
using Compare = std::function<Verification(const Decoded&)>;

Verification unreadable() {
    Verification v;
    v.status = VerifyStatus::Failed;
    v.reason = std::string(kVerificationFailed) + ": the written file cannot be read back";
    return v;
}

// DevIL reads the formats that FreeImage and our own encoders write: its
// decoders share no code with those writers.
Verification readWithDevIL(const std::string& path, const Precision& precision, const Compare& compare) {
    initDevIL();
    std::lock_guard<std::mutex> guard(devilLock());
    ILuint image = 0;
    ilGenImages(1, &image);
    ilBindImage(image);
    Verification result = unreadable();
    const ILenum type = precision.levels[0] == 0       ? IL_FLOAT
                        : precision.levels[0] > 255 ? IL_UNSIGNED_SHORT
                                                    : IL_UNSIGNED_BYTE;
    bool loaded = ilLoadImage(path.c_str()) == IL_TRUE;
    // DevIL widens the bits of a two-colour palette TIFF to the bytes 0 and
    // 255, as for a black and white one, and keeps the two-entry palette:
    // index 255 then lies past it. A two-entry palette has the indices 0 and 1.
    if (loaded && ilGetInteger(IL_IMAGE_FORMAT) == IL_COLOUR_INDEX && ilGetInteger(IL_PALETTE_NUM_COLS) == 2 &&
        ilGetInteger(IL_IMAGE_BPP) == 1) {
        ILubyte* index = ilGetData();
        const size_t count = static_cast<size_t>(ilGetInteger(IL_IMAGE_WIDTH)) * ilGetInteger(IL_IMAGE_HEIGHT) *
                             ilGetInteger(IL_IMAGE_DEPTH);
        for (size_t i = 0; index && i < count; ++i) index[i] = index[i] != 0 ? 1 : 0;
    }
    // 8-bit colour pictures are read as they were decoded; anything else is
    // converted to RGBA first (a second copy for the moment of converting).
    const ILint format = ilGetInteger(IL_IMAGE_FORMAT);
    const bool asDecoded = loaded && type == IL_UNSIGNED_BYTE && ilGetInteger(IL_IMAGE_TYPE) == IL_UNSIGNED_BYTE &&
                           (format == IL_RGB || format == IL_BGR || format == IL_RGBA || format == IL_BGRA);
    if (loaded && !asDecoded) loaded = ilConvertImage(IL_RGBA, type) == IL_TRUE;
    if (loaded) {
        Decoded d;
        d.width = static_cast<unsigned>(ilGetInteger(IL_IMAGE_WIDTH));
        d.height = static_cast<unsigned>(ilGetInteger(IL_IMAGE_HEIGHT));
        const bool topDown = ilGetInteger(IL_IMAGE_ORIGIN) == IL_ORIGIN_UPPER_LEFT;
        const ILubyte* data = ilGetData();
        const unsigned channels = asDecoded && (format == IL_RGB || format == IL_BGR) ? 3 : 4;
        const bool blueFirst = asDecoded && (format == IL_BGR || format == IL_BGRA);
        const size_t channelBytes = type == IL_FLOAT ? 4 : type == IL_UNSIGNED_SHORT ? 2 : 1;
        const size_t pitch = static_cast<size_t>(d.width) * channels * channelBytes;
        d.row = [&](unsigned y, std::vector<Colour>& out) {
            const ILubyte* line = data + pitch * (topDown ? d.height - 1 - y : y);
            out.resize(d.width);
            for (unsigned x = 0; x < d.width; ++x) {
                out[x][3] = 1.0f;
                for (unsigned ch = 0; ch < channels; ++ch) {
                    const size_t at = static_cast<size_t>(x) * channels + ch;
                    const unsigned to = blueFirst && ch < 3 ? 2 - ch : ch;
                    if (type == IL_UNSIGNED_BYTE) out[x][to] = fromByte(line[at]);
                    else if (type == IL_UNSIGNED_SHORT) out[x][to] = fromWord(reinterpret_cast<const ILushort*>(line)[at]);
                    else std::memcpy(&out[x][to], line + at * 4, 4);
                }
            }
        };
        if (data) result = compare(d);
    }
    ilDeleteImages(1, &image);
    while (ilGetError() != IL_NO_ERROR) {
    }
    return result;
}

// FreeImage reads what DevIL writes (PSD, PCX) and the formats DevIL has
// no reader for or misreads (each format's descriptor names its reader).
Verification readWithFreeImage(const std::string& path, const Compare& compare) {
    const FREE_IMAGE_FORMAT fif = FreeImage_GetFileType(path.c_str(), 0);
    if (fif == FIF_UNKNOWN) return unreadable();
    const Bitmap dib(FreeImage_Load(fif, path.c_str(), 0));
    if (!dib) return unreadable();
    Decoded d{dib.width(), dib.height(),
              [&dib](unsigned y, std::vector<Colour>& out) { freeImageRow(dib.get(), y, out); }};
    return compare(d);
}

// jxrlib's decoder gives the pixels in the layout the file declares, one of
// those the JPEG XR writer encodes.
Verification readWithJxrLib(const std::string& path, const Compare& compare) {
    JxrPicture picture;
    if (!decodeJpegXr(path, picture)) return unreadable();
    Decoded d;
    d.width = picture.width;
    d.height = picture.height;
    d.row = [&picture](unsigned y, std::vector<Colour>& out) {
        const uint8_t* line = picture.pixels.data() + picture.stride * (picture.height - 1 - y);
        out.resize(picture.width);
        for (unsigned x = 0; x < picture.width; ++x) {
            Colour& c = out[x];
            c[3] = 1.0f;
            switch (picture.layout) {
            case JxrPixels::Grey8: c[0] = c[1] = c[2] = fromByte(line[x]); break;
            case JxrPixels::Bgr24:
            case JxrPixels::Bgra32: {
                const size_t step = picture.layout == JxrPixels::Bgr24 ? 3 : 4;
                const uint8_t* px = line + x * step;
                c = {fromByte(px[2]), fromByte(px[1]), fromByte(px[0]), step == 4 ? fromByte(px[3]) : 1.0f};
                break;
            }
            case JxrPixels::Rgb48:
                for (unsigned ch = 0; ch < 3; ++ch) {
                    uint16_t v = 0;
                    std::memcpy(&v, line + (x * 3 + ch) * sizeof v, sizeof v);
                    c[ch] = fromWord(v);
                }
                break;
            case JxrPixels::RgbFloat96: std::memcpy(c.data(), line + x * 12, 12); break;
            }
        }
    };
    return compare(d);
}

// The nearest step of a channel from 0 to 1 that has `levels` steps above 0.
inline long stepOf(float value, int levels) { return static_cast<long>(value * static_cast<float>(levels) + 0.5f); }

// Whether a read-back channel holds the written value at the written
// precision: 8-bit reads of a 5- or 6-bit channel keep its top bits. Checked
// for every channel of every pixel, so kept to plain arithmetic.
inline bool sameChannel(float written, float read, int levels, int shift) {
    if (levels == 0) return written == read;
    if (levels == 65535) return stepOf(written, 65535) == stepOf(read, 65535);
    return stepOf(written, levels) == (stepOf(read, 255) >> shift);
}

std::string sizeText(unsigned width, unsigned height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

Verification compareWith(const Decoded& read, FIBITMAP* written, bool lossy, const Precision& precision) {
    const unsigned width = FreeImage_GetWidth(written);
    const unsigned height = FreeImage_GetHeight(written);
    Verification v;
    if (read.width != width || read.height != height) {
        v.status = VerifyStatus::Failed;
        v.reason = std::string(kVerificationFailed) + ": the written file holds " + sizeText(read.width, read.height) +
                   " pixels, not " + sizeText(width, height);
        return v;
    }
    const unsigned channels = precision.alpha ? 4 : 3;
    // A rounding float coding is measured as a lossy format is, and fails
    // only where a channel lies farther off than it rounds.
    const bool rounds = precision.tolerance != nullptr;
    const bool measured = lossy || rounds;
    std::vector<Colour> want;
    std::vector<Colour> got;
    uint64_t differing = 0;
    unsigned firstX = 0;
    unsigned firstY = 0;
    double squares = 0;
    // Top row first, so that the first difference is the one a viewer sees first.
    for (unsigned top = 0; top < height; ++top) {
        const unsigned y = height - 1 - top;
        freeImageRow(written, y, want);
        read.row(y, got);
        for (unsigned x = 0; x < width; ++x) {
            bool same = true;
            for (unsigned ch = 0; ch < channels; ++ch) {
                const double delta = static_cast<double>(want[x][ch]) - static_cast<double>(got[x][ch]);
                if (measured) squares += delta * delta;
                const float w = want[x][ch];
                same = same && (rounds ? std::fabs(delta) <= precision.tolerance(w)
                                       : sameChannel(w, got[x][ch], precision.levels[ch], precision.shifts[ch]));
            }
            if (!same && differing++ == 0) {
                firstX = x;
                firstY = top;
            }
        }
    }
    const double samples = static_cast<double>(width) * height * channels;
    const double mse = samples > 0 ? squares / samples : 0;
    v.psnr = mse > 0 ? std::min(kIdenticalPsnr, 10.0 * std::log10(1.0 / mse)) : kIdenticalPsnr;
    if (lossy || (rounds && differing == 0)) {
        v.status = VerifyStatus::Measured;
    } else if (differing == 0) {
        v.status = VerifyStatus::Identical;
        v.psnr = 0;
    } else {
        v.status = VerifyStatus::Failed;
        v.psnr = 0;
        v.reason = std::string(kVerificationFailed) + ": " + std::to_string(differing) + " of " +
                   std::to_string(static_cast<uint64_t>(width) * height) + " pixels differ, the first at (" +
                   std::to_string(firstX) + "," + std::to_string(firstY) + ")";
    }
    return v;
}

}  // namespace

Verification verifyWrittenFile(const std::string& path, FIBITMAP* written, bool lossy, Readback reader) {
    if (!written) return unreadable();
    Precision precision = precisionOf(written);
    // JPEG XR codes a float channel with a mantissa shorter than a float's
    // (see kJxrFloatMantissaBits): the loss is the format's, so such an
    // output is measured, and a channel off by more than the coding's step
    // fails it.
    if (reader == Readback::JxrLib && precision.levels[0] == 0) precision.tolerance = jxrFloatTolerance;
    if (reader == Readback::None) {
        Verification v;
        v.status = VerifyStatus::Unchecked;
        return v;
    }
    const Compare compare = [&](const Decoded& d) { return compareWith(d, written, lossy, precision); };
    if (reader == Readback::JxrLib) return readWithJxrLib(path, compare);
    // DevIL reads no float pictures (a float TIFF fails).
    if (reader == Readback::DevIL && precision.levels[0] != 0) return readWithDevIL(path, precision, compare);
    return readWithFreeImage(path, compare);
}

const char* verifyStatusName(VerifyStatus status) {
    switch (status) {
    case VerifyStatus::Identical: return "identical";
    case VerifyStatus::Measured: return "measured";
    case VerifyStatus::Failed: return "failed";
    case VerifyStatus::Unchecked: return "unchecked";
    case VerifyStatus::NotRun: break;
    }
    return "";
}

}  // namespace pixalto
