// The B-spline turn worked out a tile at a time gives the pixels of
// FreeImage's turn of the whole picture, with the background where that turn
// uncovers the canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <random>
#include <string>

#include "engine/transforms/spline_rotation.h"
#include "engine/transforms/transforms.h"
#include "picture_test_helpers.h"

namespace pixalto {
namespace {

using test::samePixels;

enum class Pattern { Noise, Blocks };

// Noise, or squares of 7 pixels in two colours (sharp edges, whose spline
// values fall on halves between the two levels at some angles).
Bitmap pictureOf(int width, int height, unsigned bpp, Pattern pattern, unsigned seed) {
    Bitmap bitmap(FreeImage_Allocate(width, height, static_cast<int>(bpp), FI_RGBA_RED_MASK,
                                     FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK));
    std::mt19937 random(seed);
    const unsigned step = bpp / 8;
    for (int y = 0; y < height; ++y) {
        BYTE* row = FreeImage_GetScanLine(bitmap.get(), y);
        for (int x = 0; x < width; ++x)
            for (unsigned c = 0; c < step; ++c) {
                const bool light = (x / 7 + y / 7 + static_cast<int>(c)) % 2 == 0;
                row[x * static_cast<int>(step) + static_cast<int>(c)] =
                    pattern == Pattern::Noise ? static_cast<BYTE>(random() & 0xFF) : (light ? 255 : 0);
            }
    }
    return bitmap;
}

// The reference: FreeImage's turn of the whole picture, masked, and the same
// turn of an all-white 8-bit mask; where the turned mask is not fully
// covered, the background is added in the measure it shows.
Bitmap freeImageTurn(const Bitmap& picture, int degrees, const std::array<BYTE, 4>& background) {
    const unsigned width = picture.width(), height = picture.height();
    const auto turn = [&](FIBITMAP* dib) {
        return FreeImage_RotateEx(dib, degrees, 0.0, 0.0, width / 2.0, height / 2.0, TRUE);
    };
    Bitmap turned = picture.then(turn);
    Bitmap mask(FreeImage_Allocate(static_cast<int>(width), static_cast<int>(height), 8));
    for (unsigned y = 0; y < height; ++y)
        std::memset(FreeImage_GetScanLine(mask.get(), static_cast<int>(y)), 255, width);
    mask = mask.then(turn);
    const unsigned step = turned.bpp() / 8;
    for (unsigned y = 0; y < height; ++y) {
        const BYTE* cover = FreeImage_GetScanLine(mask.get(), static_cast<int>(y));
        BYTE* pixel = FreeImage_GetScanLine(turned.get(), static_cast<int>(y));
        for (unsigned x = 0; x < width; ++x, pixel += step) {
            const unsigned open = 255u - cover[x];
            for (unsigned c = 0; c < step; ++c)
                pixel[c] = static_cast<BYTE>(std::min(255u, pixel[c] + (background[c] * open + 127) / 255));
        }
    }
    return turned;
}

Bitmap tiledTurn(const Bitmap& picture, int degrees, const std::array<BYTE, 4>& background) {
    Bitmap copy(FreeImage_Clone(picture.get()));
    const double originX = picture.width() / 2.0, originY = picture.height() / 2.0;
    return rotateWithSplines(std::move(copy), degrees, originX, originY, background);
}

TEST(SplineRotation, GivesFreeImagesPixelsAtEveryDepthSizeAndAngle) {
    const struct {
        unsigned bpp;
        int width;
        int height;
        Pattern pattern;
        std::array<BYTE, 4> background;
    } pictures[] = {
        // Lines shorter than the prefilter's horizon take its exact start.
        {24, 1, 1, Pattern::Noise, {10, 20, 30, 255}},
        {24, 1, 7, Pattern::Noise, {255, 255, 255, 255}},
        {32, 9, 1, Pattern::Noise, {0, 0, 0, 255}},
        {24, 2, 3, Pattern::Noise, {0, 0, 255, 255}},
        {8, 13, 6, Pattern::Noise, {77, 0, 0, 0}},
        // About one and two horizons: the margins clipped at either end.
        {24, 29, 27, Pattern::Noise, {200, 100, 50, 255}},
        {32, 57, 61, Pattern::Blocks, {1, 2, 3, 255}},
        {8, 64, 45, Pattern::Blocks, {255, 0, 0, 0}},
        // Two tiles each way (of 256 pixels), odd and even sides: the seams.
        {24, 281, 263, Pattern::Noise, {0, 0, 255, 255}},
        {32, 262, 300, Pattern::Noise, {40, 140, 240, 255}},
        {24, 270, 259, Pattern::Blocks, {255, 255, 255, 255}},
    };
    for (const auto& p : pictures) {
        const Bitmap picture = pictureOf(p.width, p.height, p.bpp, p.pattern, static_cast<unsigned>(p.width));
        for (int degrees : {1, 30, 45, 90, 135, 180, 200, 270, 333}) {
            const Bitmap expected = freeImageTurn(picture, degrees, p.background);
            const Bitmap turned = tiledTurn(picture, degrees, p.background);
            ASSERT_TRUE(samePixels(turned, expected))
                << p.bpp << " bits, " << p.width << " x " << p.height << ", " << degrees << " degrees";
        }
    }
}

// The rotation step turns pictures of 16 bits or less as 24 bits, with the
// back colour's channels and an opaque alpha.
TEST(SplineRotation, TheStepTurnsWithTheBackColour) {
    ConversionSettings settings;
    settings.doImageRotation = 1;
    settings.imageRotationType = 1;
    settings.imageRotationBackColor = "C08040";
    std::array<BYTE, 4> background{};
    background[FI_RGBA_RED] = 0xC0;
    background[FI_RGBA_GREEN] = 0x80;
    background[FI_RGBA_BLUE] = 0x40;
    background[FI_RGBA_ALPHA] = 255;
    for (unsigned bpp : {4u, 8u, 24u, 32u})
        for (int degrees : {17, 100, 299}) {
            settings.imageRotation = degrees;
            Bitmap picture(FreeImage_Allocate(45, 33, static_cast<int>(bpp)));
            std::mt19937 random(bpp);
            for (int y = 0; y < 33; ++y) {
                BYTE* row = FreeImage_GetScanLine(picture.get(), y);
                for (unsigned x = 0; x < FreeImage_GetLine(picture.get()); ++x)
                    row[x] = static_cast<BYTE>(random());
            }
            RGBQUAD* palette = FreeImage_GetPalette(picture.get());
            for (unsigned i = 0; i < FreeImage_GetColorsUsed(picture.get()); ++i)
                palette[i] = {static_cast<BYTE>(random()), static_cast<BYTE>(random()),
                              static_cast<BYTE>(random()), 0};
            const Bitmap wide(bpp <= 16 ? FreeImage_ConvertTo24Bits(picture.get())
                                        : FreeImage_Clone(picture.get()));
            const Bitmap expected = freeImageTurn(wide, degrees, background);
            const Bitmap turned = rotateImage(std::move(picture), settings);
            ASSERT_TRUE(samePixels(turned, expected)) << bpp << " bits, " << degrees << " degrees";
        }
}

TEST(SplineRotation, ResolutionAndMetadataSurviveAndOtherDepthsFail) {
    Bitmap picture = pictureOf(30, 20, 24, Pattern::Noise, 3);
    FreeImage_SetDotsPerMeterX(picture.get(), 11811);
    FreeImage_SetDotsPerMeterY(picture.get(), 5906);
    const std::string text = "a turned picture";
    ASSERT_TRUE(FreeImage_SetMetadataKeyValue(FIMD_COMMENTS, picture.get(), "Comment", text.c_str()));

    const Bitmap turned = rotateWithSplines(std::move(picture), 40, 15.0, 10.0, {});
    ASSERT_TRUE(turned);
    EXPECT_EQ(FreeImage_GetDotsPerMeterX(turned.get()), 11811u);
    EXPECT_EQ(FreeImage_GetDotsPerMeterY(turned.get()), 5906u);
    FITAG* found = nullptr;
    ASSERT_TRUE(FreeImage_GetMetadata(FIMD_COMMENTS, turned.get(), "Comment", &found));
    EXPECT_EQ(std::string(static_cast<const char*>(FreeImage_GetTagValue(found))), text);

    for (unsigned bpp : {1u, 4u, 16u, 48u}) {
        Bitmap other(FreeImage_AllocateT(bpp == 48 ? FIT_RGB16 : FIT_BITMAP, 8, 8, static_cast<int>(bpp)));
        ASSERT_TRUE(other) << bpp;
        EXPECT_FALSE(rotateWithSplines(std::move(other), 40, 4.0, 4.0, {})) << bpp;
    }
}

}  // namespace
}  // namespace pixalto
