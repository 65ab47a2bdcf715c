// Pictures of at most 256 colours made 8-bit keep every colour: the palette
// is built from the picture's own colours, and only pictures of more colours
// are quantised.
#include <FreeImage.h>

#include <cstdint>
#include <set>
#include <string>

#include "engine/transforms/transforms.h"
#include "tests/engine/picture_test_helpers.h"
#include "tests/engine/support/engine_fixture.h"

namespace pixalto::test {
namespace {

// Colour k of a picture of `colours` colours: grey levels spread over 0 to
// 255 for a grey picture, otherwise colours scattered over the cube.
uint32_t colourOf(uint32_t k, uint32_t colours, bool grey) {
    if (grey) {
        const auto level = static_cast<uint32_t>(k * 255 / (colours > 1 ? colours - 1 : 1));
        return level << 16 | level << 8 | level;
    }
    return (k * 2654435761u) & 0xFFFFFF;
}

// The pixels, top row first, cycle through the colours in an order that is
// not the order of their numbers.
uint32_t pixelColour(unsigned x, unsigned y, unsigned width, uint32_t colours, bool grey) {
    return colourOf((y * width + x) * 7 % colours, colours, grey);
}

// A 24-bit PCX picture of exactly `colours` colours (7 must not divide it).
PcxPicture pcxOfColours(unsigned width, unsigned height, uint32_t colours, bool grey) {
    PcxPicture p;
    p.width = width;
    p.height = height;
    p.bitsPerPixel = 8;
    p.planes = 3;
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x) p.pixels.push_back(pixelColour(x, y, width, colours, grey));
    return p;
}

Bitmap bitmapOfColours(unsigned width, unsigned height, uint32_t colours, bool grey) {
    Bitmap bitmap(FreeImage_Allocate(static_cast<int>(width), static_cast<int>(height), 24, FI_RGBA_RED_MASK,
                                     FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK));
    for (unsigned y = 0; y < height; ++y) {
        BYTE* p = FreeImage_GetScanLine(bitmap.get(), static_cast<int>(height - 1 - y));
        for (unsigned x = 0; x < width; ++x, p += 3) {
            const uint32_t c = pixelColour(x, y, width, colours, grey);
            p[FI_RGBA_RED] = static_cast<BYTE>(c >> 16);
            p[FI_RGBA_GREEN] = static_cast<BYTE>(c >> 8);
            p[FI_RGBA_BLUE] = static_cast<BYTE>(c);
        }
    }
    return bitmap;
}

struct ColourCount {
    uint32_t colours;
    bool grey;
};

class ExactPalette : public ::testing::TestWithParam<ColourCount> {};

TEST_P(ExactPalette, EveryPixelKeepsItsColourAtEightBits) {
    const auto [colours, grey] = GetParam();
    const unsigned width = 45, height = 31;
    Bitmap eight = convertBitDepth(bitmapOfColours(width, height, colours, grey), 8);
    ASSERT_TRUE(eight);
    ASSERT_EQ(eight.bpp(), 8u);
    const RGBQUAD* palette = FreeImage_GetPalette(eight.get());
    std::set<BYTE> used;
    for (unsigned y = 0; y < height; ++y) {
        const BYTE* line = FreeImage_GetScanLine(eight.get(), static_cast<int>(height - 1 - y));
        for (unsigned x = 0; x < width; ++x) {
            const RGBQUAD& q = palette[line[x]];
            const uint32_t got = uint32_t{q.rgbRed} << 16 | uint32_t{q.rgbGreen} << 8 | q.rgbBlue;
            ASSERT_EQ(got, pixelColour(x, y, width, colours, grey)) << "at " << x << "," << y;
            used.insert(line[x]);
        }
    }
    EXPECT_EQ(used.size(), colours);
}

INSTANTIATE_TEST_SUITE_P(UpTo256, ExactPalette,
                         ::testing::Values(ColourCount{2, false}, ColourCount{45, true}, ColourCount{200, false},
                                           ColourCount{256, true}, ColourCount{256, false}),
                         [](const auto& info) {
                             return std::to_string(info.param.colours) + (info.param.grey ? "grey" : "colours");
                         });

// More colours than a palette holds are quantised as before: the result is
// Wu's quantiser's, byte for byte.
Bitmap moreThan256Colours(bool grey) {
    if (!grey) return bitmapOfColours(61, 40, 258, false);
    // All 256 grey levels and one pixel of a colour.
    Bitmap bitmap = bitmapOfColours(61, 40, 256, true);
    BYTE* p = FreeImage_GetScanLine(bitmap.get(), 0);
    p[FI_RGBA_RED] = 1;
    p[FI_RGBA_GREEN] = 2;
    p[FI_RGBA_BLUE] = 3;
    return bitmap;
}

TEST(ExactPaletteOverflow, PicturesOfMoreColoursAreQuantisedByWu) {
    for (const bool grey : {false, true}) {
        SCOPED_TRACE(grey ? "257 with grey levels" : "258 colours");
        const Bitmap source = moreThan256Colours(grey);
        const Bitmap wu(FreeImage_ColorQuantizeEx(source.get(), FIQ_WUQUANT, 256, 0, nullptr));
        const Bitmap ours = convertBitDepth(moreThan256Colours(grey), 8);
        ASSERT_TRUE(wu);
        EXPECT_TRUE(samePixels(ours, wu));
    }
}

// Through the pipeline: GIF at its only depth, and BMP, PNG and TGA at 8 bits,
// read back by another decoder.
struct FormatAtEight {
    const char* extension;
    int bitDepth;
    bool graphicsMagick;  // ImageMagick reads this system's TGA files upside down
};

class ExactPaletteFormats : public EngineTest, public ::testing::WithParamInterface<FormatAtEight> {};

TEST_P(ExactPaletteFormats, PicturesOfUpTo256ColoursArePixelExact) {
    const FormatAtEight f = GetParam();
    chooseFormat(f.extension, f.bitDepth);
    for (const ColourCount count : {ColourCount{45, true}, ColourCount{256, false}, ColourCount{97, false}}) {
        SCOPED_TRACE(std::to_string(count.colours));
        const std::string input = writeInput("picture" + std::to_string(count.colours) + ".pcx",
                                             encodePcx(pcxOfColours(59, 41, count.colours, count.grey)));
        ASSERT_TRUE(convert(input));
        const std::string expected = netpbmPcxRgb(input);
        ASSERT_EQ(expected.size(), 59u * 41u * 3u);
        EXPECT_TRUE(imageMagickRgb(outcome_.outputPath, f.graphicsMagick) == expected) << f.extension;
    }
}

INSTANTIATE_TEST_SUITE_P(EightBits, ExactPaletteFormats,
                         ::testing::Values(FormatAtEight{"gif", 0, false}, FormatAtEight{"bmp", 8, false},
                                           FormatAtEight{"png", 8, false}, FormatAtEight{"tga", 8, true}),
                         [](const auto& info) { return std::string(info.param.extension); });

}  // namespace
}  // namespace pixalto::test
