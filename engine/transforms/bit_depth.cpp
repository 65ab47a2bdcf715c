// The last picture step: the bit depth that the output is written with.
#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/transforms/picture_helpers.h"
#include "engine/transforms/transforms.h"

namespace pixalto {

namespace {

FIBITMAP* ditherFloydSteinberg(FIBITMAP* dib) { return FreeImage_Dither(dib, FID_FS); }

// An 8-bit picture whose indices are all below 16, packed into 4 bits with
// the first 16 entries of its palette.
FIBITMAP* packSixteenColours(FIBITMAP* dib8) {
    const unsigned width = FreeImage_GetWidth(dib8);
    const unsigned height = FreeImage_GetHeight(dib8);
    FIBITMAP* packed = FreeImage_Allocate(static_cast<int>(width), static_cast<int>(height), 4);
    if (!packed) return nullptr;
    std::copy_n(FreeImage_GetPalette(dib8), 16, FreeImage_GetPalette(packed));
    for (unsigned y = 0; y < height; ++y) {
        const BYTE* in = FreeImage_GetScanLine(dib8, static_cast<int>(y));
        BYTE* out = FreeImage_GetScanLine(packed, static_cast<int>(y));
        for (unsigned x = 0; x < width; ++x)
            out[x / 2] |= static_cast<BYTE>(x % 2 ? in[x] & 0x0F : (in[x] & 0x0F) << 4);
    }
    return packed;
}

// The colours of a 24-bit picture as an 8-bit index picture, its palette
// in the order the colours first occur from the bottom row, when there are
// at most `limit` of them; nullptr otherwise.
FIBITMAP* indexOwnColours(FIBITMAP* dib24, unsigned limit) {
    const unsigned width = FreeImage_GetWidth(dib24);
    const unsigned height = FreeImage_GetHeight(dib24);
    Bitmap indexed(FreeImage_Allocate(static_cast<int>(width), static_cast<int>(height), 8));
    if (!indexed) return nullptr;
    RGBQUAD* palette = FreeImage_GetPalette(indexed.get());
    std::unordered_map<uint32_t, BYTE> indexOf;
    for (unsigned y = 0; y < height; ++y) {
        const BYTE* in = FreeImage_GetScanLine(dib24, static_cast<int>(y));
        BYTE* out = FreeImage_GetScanLine(indexed.get(), static_cast<int>(y));
        for (unsigned x = 0; x < width; ++x, in += 3) {
            const uint32_t colour = uint32_t{in[FI_RGBA_RED]} << 16 | uint32_t{in[FI_RGBA_GREEN]} << 8 | in[FI_RGBA_BLUE];
            auto found = indexOf.find(colour);
            if (found == indexOf.end()) {
                if (indexOf.size() == limit) return nullptr;
                const auto next = static_cast<BYTE>(indexOf.size());
                palette[next] = RGBQUAD{in[FI_RGBA_BLUE], in[FI_RGBA_GREEN], in[FI_RGBA_RED], 0};
                found = indexOf.emplace(colour, next).first;
            }
            out[x] = found->second;
        }
    }
    return indexed.release();
}

// 256 colours: the picture's own when they fit, so that no colour moves;
// otherwise the 256 that Wu's quantiser picks.
FIBITMAP* toTwoHundredFiftySixColours(FIBITMAP* dib24) {
    if (FIBITMAP* exact = indexOwnColours(dib24, 256)) return exact;
    return FreeImage_ColorQuantizeEx(dib24, FIQ_WUQUANT, 256, 0, nullptr);
}

// A colour picture in 16 colours: its own when it has no more, otherwise the
// 16 that Wu's quantiser picks.
FIBITMAP* quantizeSixteenColours(FIBITMAP* dib) {
    const Bitmap rgb(FreeImage_ConvertTo24Bits(dib));
    if (!rgb) return nullptr;
    Bitmap indexed(indexOwnColours(rgb.get(), 16));
    if (!indexed) indexed.reset(FreeImage_ColorQuantizeEx(rgb.get(), FIQ_WUQUANT, 16, 0, nullptr));
    return indexed ? packSixteenColours(indexed.get()) : nullptr;
}

// 4 bits keep the colours of a colour picture; only a grey one becomes 16
// grey levels (FreeImage's own 4-bit conversion makes every picture grey).
FIBITMAP* toSixteenColours(FIBITMAP* dib) {
    if (FreeImage_GetBPP(dib) <= 4 || isGreyPicture(dib)) return FreeImage_ConvertTo4Bits(dib);
    return quantizeSixteenColours(dib);
}

// The 24-bit picture in a picture of wider channels, each 8-bit level mapped
// by level().
template <typename Pixel, typename Level>
FIBITMAP* widenChannels(FIBITMAP* dib, FREE_IMAGE_TYPE type, Level level) {
    const Bitmap rgb(FreeImage_ConvertTo24Bits(dib));
    if (!rgb) return nullptr;
    const unsigned width = rgb.width(), height = rgb.height();
    FIBITMAP* wide = FreeImage_AllocateT(type, static_cast<int>(width), static_cast<int>(height));
    if (!wide) return nullptr;
    for (unsigned y = 0; y < height; ++y) {
        const BYTE* in = FreeImage_GetScanLine(rgb.get(), static_cast<int>(y));
        auto* out = reinterpret_cast<Pixel*>(FreeImage_GetScanLine(wide, static_cast<int>(y)));
        for (unsigned x = 0; x < width; ++x, in += 3) {
            out[x].red = level(in[FI_RGBA_RED]);
            out[x].green = level(in[FI_RGBA_GREEN]);
            out[x].blue = level(in[FI_RGBA_BLUE]);
        }
    }
    return wide;
}

// Level v of 8 bits is v x 257 of 16 bits, so that white stays white.
FIBITMAP* toRgb16(FIBITMAP* dib) {
    if (FreeImage_GetImageType(dib) != FIT_BITMAP) return FreeImage_ConvertToRGB16(dib);
    return widenChannels<FIRGB16>(dib, FIT_RGB16, [](BYTE v) { return static_cast<WORD>(v * 257); });
}

// Linear light of each sRGB level.
struct LinearLevels {
    float value[256];
    LinearLevels() {
        for (int i = 0; i < 256; ++i) {
            const double c = i / 255.0;
            value[i] = static_cast<float>(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
        }
    }
};

// Floating-point pictures hold linear light, as HDR, EXR, PFM and float TIFF
// and JPEG XR files mean; the 8-bit levels are sRGB.
FIBITMAP* toLinearRgbF(FIBITMAP* dib) {
    if (FreeImage_GetImageType(dib) != FIT_BITMAP) return FreeImage_ConvertToRGBF(dib);
    static const LinearLevels kLinear;
    return widenChannels<FIRGBF>(dib, FIT_RGBF, [](BYTE v) { return kLinear.value[v]; });
}

enum class Before { Nothing, To24UnlessAlready24, To24WhenOver32 };

struct DepthRule {
    int depth;
    bool (*appliesTo)(DepthRules rules);  // nullptr: every output
    Before before;
    FIBITMAP* (*convert)(FIBITMAP*);
};

// First matching row wins.
const std::array<DepthRule, 10> kDepthRules = {{
    {1, nullptr, Before::Nothing, ditherFloydSteinberg},
    {4, nullptr, Before::Nothing, toSixteenColours},
    {8, [](DepthRules r) { return r.greyOnlyAtEightBits; }, Before::Nothing, FreeImage_ConvertToGreyscale},
    {8, nullptr, Before::To24UnlessAlready24, toTwoHundredFiftySixColours},
    {16, [](DepthRules r) { return r.rgb555AtSixteenBits; }, Before::To24WhenOver32,
     FreeImage_ConvertTo16Bits555},
    {16, nullptr, Before::To24WhenOver32, FreeImage_ConvertTo16Bits565},
    {24, nullptr, Before::Nothing, FreeImage_ConvertTo24Bits},
    {32, nullptr, Before::Nothing, FreeImage_ConvertTo32Bits},
    {48, nullptr, Before::Nothing, toRgb16},
    {96, nullptr, Before::Nothing, toLinearRgbF},
}};

}  // namespace

int firstDepthHolding(const std::vector<int>& allowedDepths, int sourceDepth) {
    if (allowedDepths.empty()) return 0;
    for (int d : allowedDepths)
        if (d >= sourceDepth) return d;
    return allowedDepths.back();
}

int automaticBitDepth(FIBITMAP* dib, const std::vector<int>& allowedDepths, DepthRules rules, int sourceDepth) {
    const int depth = firstDepthHolding(allowedDepths, sourceDepth);
    // The automatic choice never turns a colour picture grey: a writer that
    // keeps only grey levels at 8 bits gets its colour depth instead.
    if (depth == 8 && rules.greyOnlyAtEightBits && !isGreyPicture(dib)) return firstDepthHolding(allowedDepths, 24);
    return depth;
}

Bitmap convertBitDepth(Bitmap bitmap, int targetDepth, DepthRules rules) {
    if (!bitmap) return bitmap;
    const bool greyWanted = targetDepth == 8 && rules.greyOnlyAtEightBits;
    if (static_cast<int>(bitmap.bpp()) == targetDepth &&
        (!greyWanted || FreeImage_GetColorType(bitmap.get()) == FIC_MINISBLACK))
        return bitmap;
    for (const DepthRule& rule : kDepthRules) {
        if (rule.depth != targetDepth || (rule.appliesTo && !rule.appliesTo(rules))) continue;
        const unsigned bpp = bitmap.bpp();
        if ((rule.before == Before::To24UnlessAlready24 && bpp != 24) ||
            (rule.before == Before::To24WhenOver32 && bpp > 32))
            bitmap = bitmap.then(FreeImage_ConvertTo24Bits);
        return bitmap.then(rule.convert);
    }
    return Bitmap();
}

}  // namespace pixalto
