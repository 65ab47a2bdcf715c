// The bit-depth step: every row of its table, on pictures made in memory.
#include <FreeImage.h>
#include <gtest/gtest.h>

#include "engine/formats/output_format.h"
#include "engine/transforms/transforms.h"

namespace pixalto {
namespace {

// The depth rules of the output format.
DepthRules rulesOf(std::string_view extension) { return outputFormatFor(extension)->depthRules; }

// A 24-bit picture with many colours (a colour ramp).
Bitmap colourfulPicture() {
    Bitmap bitmap(FreeImage_Allocate(48, 32, 24));
    for (unsigned y = 0; y < 32; ++y) {
        BYTE* line = FreeImage_GetScanLine(bitmap.get(), static_cast<int>(y));
        for (unsigned x = 0; x < 48; ++x) {
            line[x * 3 + FI_RGBA_RED] = static_cast<BYTE>(x * 5);
            line[x * 3 + FI_RGBA_GREEN] = static_cast<BYTE>(y * 8);
            line[x * 3 + FI_RGBA_BLUE] = static_cast<BYTE>((x * y) & 0xFF);
        }
    }
    return bitmap;
}

Bitmap pictureOfDepth(unsigned bpp) {
    Bitmap bitmap = colourfulPicture();
    switch (bpp) {
    case 1: return bitmap.then([](FIBITMAP* d) { return FreeImage_Threshold(d, 128); });
    case 4: return bitmap.then(FreeImage_ConvertTo4Bits);
    case 8: return bitmap.then([](FIBITMAP* d) { return FreeImage_ColorQuantize(d, FIQ_WUQUANT); });
    case 32: return bitmap.then(FreeImage_ConvertTo32Bits);
    case 48: return bitmap.then(FreeImage_ConvertToRGB16);
    default: return bitmap;
    }
}

struct DepthCase {
    unsigned from;
    int target;
    const char* extension;
    unsigned bpp;
    FREE_IMAGE_TYPE type;
    FREE_IMAGE_COLOR_TYPE colour;
};

TEST(BitDepthTable, ConvertsToEveryDepthOfTheTable) {
    const DepthCase cases[] = {
        {24, 1, "png", 1, FIT_BITMAP, FIC_MINISBLACK},
        {32, 1, "wbmp", 1, FIT_BITMAP, FIC_MINISBLACK},
        {24, 4, "bmp", 4, FIT_BITMAP, FIC_PALETTE},      // 16 colours
        {24, 8, "jpg", 8, FIT_BITMAP, FIC_MINISBLACK},   // greyscale for JPEG
        {24, 8, "bmp", 8, FIT_BITMAP, FIC_PALETTE},      // Wu colour quantising for the rest
        {4, 8, "gif", 8, FIT_BITMAP, FIC_PALETTE},       // via 24 bits
        {48, 8, "tga", 8, FIT_BITMAP, FIC_PALETTE},
        {8, 8, "jp2", 8, FIT_BITMAP, FIC_MINISBLACK},    // a palette picture made grey for JPEG-2000
        {8, 8, "pgm", 8, FIT_BITMAP, FIC_MINISBLACK},    // and for PGM
        {8, 8, "jpg", 8, FIT_BITMAP, FIC_MINISBLACK},    // and for JPEG: 8 bits chosen are grey levels
        {8, 8, "bmp", 8, FIT_BITMAP, FIC_PALETTE},       // depth already right: unchanged
        {24, 16, "bmp", 16, FIT_BITMAP, FIC_RGB},
        {48, 16, "tga", 16, FIT_BITMAP, FIC_RGB},
        {1, 24, "xpm", 24, FIT_BITMAP, FIC_RGB},
        {8, 32, "dds", 32, FIT_BITMAP, FIC_RGB},
        {24, 48, "png", 48, FIT_RGB16, FIC_RGB},
        {24, 96, "exr", 96, FIT_RGBF, FIC_RGB},
    };
    for (const DepthCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " bits to " + std::to_string(c.target) + " for " + c.extension);
        Bitmap result = convertBitDepth(pictureOfDepth(c.from), c.target, rulesOf(c.extension));
        ASSERT_TRUE(result);
        EXPECT_EQ(result.bpp(), c.bpp);
        EXPECT_EQ(FreeImage_GetImageType(result.get()), c.type);
        EXPECT_EQ(FreeImage_GetColorType(result.get()), c.colour);
        EXPECT_EQ(result.width(), 48u);
        EXPECT_EQ(result.height(), 32u);
    }
}

TEST(BitDepthTable, SixteenBitsAre555ForIconsAndTargaAnd565Otherwise) {
    const std::pair<const char*, unsigned> cases[] = {
        {"ico", FI16_555_GREEN_MASK}, {"tga", FI16_555_GREEN_MASK}, {"bmp", FI16_565_GREEN_MASK}, {"jxr", FI16_565_GREEN_MASK}};
    for (const auto& [ext, greenMask] : cases) {
        Bitmap result = convertBitDepth(pictureOfDepth(24), 16, rulesOf(ext));
        ASSERT_TRUE(result) << ext;
        EXPECT_EQ(FreeImage_GetGreenMask(result.get()), greenMask) << ext;
    }
    // A 16-bit picture is never converted between the two layouts.
    Bitmap already = convertBitDepth(pictureOfDepth(24), 16, rulesOf("bmp"));
    FIBITMAP* before = already.get();
    Bitmap same = convertBitDepth(std::move(already), 16, rulesOf("tga"));
    EXPECT_EQ(same.get(), before);
}

TEST(BitDepthTable, WuQuantisingKeepsAFewColoursExactly) {
    // Eight colours far apart survive quantising to 256 colours unchanged.
    Bitmap bitmap(FreeImage_Allocate(16, 8, 24));
    for (unsigned y = 0; y < 8; ++y) {
        BYTE* line = FreeImage_GetScanLine(bitmap.get(), static_cast<int>(y));
        for (unsigned x = 0; x < 16; ++x) {
            line[x * 3 + FI_RGBA_RED] = (x & 1) ? 255 : 0;
            line[x * 3 + FI_RGBA_GREEN] = (x & 2) ? 255 : 0;
            line[x * 3 + FI_RGBA_BLUE] = (x & 4) ? 255 : 0;
        }
    }
    Bitmap result = convertBitDepth(std::move(bitmap), 8, rulesOf("gif"));
    ASSERT_TRUE(result);
    const RGBQUAD* palette = FreeImage_GetPalette(result.get());
    for (unsigned x = 0; x < 16; ++x) {
        BYTE index = 0;
        ASSERT_TRUE(FreeImage_GetPixelIndex(result.get(), x, 3, &index));
        const RGBQUAD& colour = palette[index];
        EXPECT_EQ(colour.rgbRed, (x & 1) ? 255 : 0);
        EXPECT_EQ(colour.rgbGreen, (x & 2) ? 255 : 0);
        EXPECT_EQ(colour.rgbBlue, (x & 4) ? 255 : 0);
    }
}

std::vector<RGBQUAD> pixelColours(FIBITMAP* dib) {
    std::vector<RGBQUAD> colours;
    for (unsigned y = 0; y < FreeImage_GetHeight(dib); ++y)
        for (unsigned x = 0; x < FreeImage_GetWidth(dib); ++x) {
            RGBQUAD c{};
            BYTE index = 0;
            if (FreeImage_GetBPP(dib) <= 8 && FreeImage_GetPixelIndex(dib, x, y, &index))
                c = FreeImage_GetPalette(dib)[index];
            else
                FreeImage_GetPixelColor(dib, x, y, &c);
            c.rgbReserved = 0;
            colours.push_back(c);
        }
    return colours;
}

bool sameColours(const std::vector<RGBQUAD>& a, const std::vector<RGBQUAD>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].rgbRed != b[i].rgbRed || a[i].rgbGreen != b[i].rgbGreen || a[i].rgbBlue != b[i].rgbBlue) return false;
    return true;
}

int mostChroma(FIBITMAP* dib) {
    int most = 0;
    for (const RGBQUAD& c : pixelColours(dib))
        most = std::max(most, std::max({c.rgbRed, c.rgbGreen, c.rgbBlue}) - std::min({c.rgbRed, c.rgbGreen, c.rgbBlue}));
    return most;
}

TEST(BitDepthTable, FourBitsKeepTheColoursOfAColourPicture) {
    // Up to 16 colours come through exactly.
    Bitmap fewer(FreeImage_Allocate(20, 9, 24));
    for (unsigned y = 0; y < 9; ++y)
        for (unsigned x = 0; x < 20; ++x) {
            RGBQUAD c{static_cast<BYTE>((x % 4) * 80), static_cast<BYTE>(255 - (y % 4) * 60), 30, 0};
            FreeImage_SetPixelColor(fewer.get(), x, y, &c);  // 16 colours
        }
    const std::vector<RGBQUAD> before = pixelColours(fewer.get());
    Bitmap exact = convertBitDepth(std::move(fewer), 4, rulesOf("bmp"));
    ASSERT_TRUE(exact);
    EXPECT_EQ(exact.bpp(), 4u);
    EXPECT_TRUE(sameColours(pixelColours(exact.get()), before));

    // Many colours are quantised to 16, still colours.
    Bitmap many = convertBitDepth(colourfulPicture(), 4, rulesOf("png"));
    ASSERT_TRUE(many);
    EXPECT_EQ(many.bpp(), 4u);
    EXPECT_GT(mostChroma(many.get()), 100);

    // A grey picture becomes grey levels.
    Bitmap grey = convertBitDepth(colourfulPicture().then(FreeImage_ConvertToGreyscale), 4, rulesOf("bmp"));
    ASSERT_TRUE(grey);
    EXPECT_EQ(grey.bpp(), 4u);
    EXPECT_EQ(mostChroma(grey.get()), 0);
}

TEST(BitDepthTable, SixteenBitsPerChannelSpanTheWholeRange) {
    Bitmap bitmap(FreeImage_Allocate(3, 1, 24));
    const BYTE levels[3] = {0, 128, 255};
    for (unsigned x = 0; x < 3; ++x) {
        RGBQUAD c{levels[x], levels[2 - x], levels[x], 0};
        FreeImage_SetPixelColor(bitmap.get(), x, 0, &c);
    }
    Bitmap wide = convertBitDepth(std::move(bitmap), 48, rulesOf("png"));
    ASSERT_TRUE(wide);
    const auto* row = reinterpret_cast<const FIRGB16*>(FreeImage_GetScanLine(wide.get(), 0));
    for (unsigned x = 0; x < 3; ++x) {
        EXPECT_EQ(row[x].blue, levels[x] * 257);
        EXPECT_EQ(row[x].green, levels[2 - x] * 257);
        EXPECT_EQ(row[x].red, levels[x] * 257);
    }
    EXPECT_EQ(row[2].red, 65535);
}

TEST(BitDepthTable, FloatingPointPicturesHoldLinearLight) {
    Bitmap bitmap(FreeImage_Allocate(4, 1, 8));
    const BYTE levels[4] = {0, 10, 128, 255};
    const float light[4] = {0.0f, 0.0030353f, 0.2158605f, 1.0f};
    RGBQUAD* palette = FreeImage_GetPalette(bitmap.get());
    for (BYTE x = 0; x < 4; ++x) {
        palette[x] = RGBQUAD{levels[x], levels[x], levels[x], 0};
        FreeImage_SetPixelIndex(bitmap.get(), x, 0, &x);
    }
    Bitmap floats = convertBitDepth(std::move(bitmap), 96, rulesOf("exr"));
    ASSERT_TRUE(floats);
    const auto* row = reinterpret_cast<const FIRGBF*>(FreeImage_GetScanLine(floats.get(), 0));
    for (unsigned x = 0; x < 4; ++x) {
        EXPECT_NEAR(row[x].red, light[x], 1e-6) << int{levels[x]};
        EXPECT_EQ(row[x].red, row[x].blue);
    }
}

TEST(BitDepthTable, AutomaticDepthNeverTurnsAColourPictureGrey) {
    const Bitmap colour = pictureOfDepth(8);
    const Bitmap grey = colourfulPicture().then(FreeImage_ConvertToGreyscale);
    const Bitmap greyIn24 = grey.then(FreeImage_ConvertTo24Bits);
    for (const char* ext : {"jpg", "j2k", "jp2", "jxr"}) {
        EXPECT_EQ(automaticBitDepth(colour.get(), *outputFormatFor(ext), 8), 24) << ext;
        EXPECT_EQ(automaticBitDepth(colourfulPicture().get(), *outputFormatFor(ext), 8), 24) << ext << ": a framed 8-bit picture";
        EXPECT_EQ(automaticBitDepth(grey.get(), *outputFormatFor(ext), 8), 8) << ext;
        EXPECT_EQ(automaticBitDepth(greyIn24.get(), *outputFormatFor(ext), 8), 8) << ext << ": grey levels in 24 bits";
    }
    EXPECT_EQ(automaticBitDepth(colour.get(), *outputFormatFor("pgm"), 8), 8);  // grey is all it holds
    EXPECT_EQ(automaticBitDepth(colour.get(), *outputFormatFor("gif"), 24), 8);
    EXPECT_EQ(automaticBitDepth(colour.get(), *outputFormatFor("png"), 4), 4);
}

TEST(BitDepthTable, DepthsOutsideTheTableGiveNoBitmap) {
    for (int target : {0, 2, 7, 12, 64, 128, -1}) EXPECT_FALSE(convertBitDepth(pictureOfDepth(24), target, rulesOf("png"))) << target;
    EXPECT_FALSE(convertBitDepth(Bitmap(), 24, rulesOf("png")));
}

}  // namespace
}  // namespace pixalto
