// The turn computed a row at a time gives FreeImage's three-shear turn pixel
// for pixel, and keeps resolution and metadata.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/transforms/sheared_rotation.h"
#include "engine/transforms/transforms.h"
#include "picture_test_helpers.h"

namespace pixalto {
namespace {

using test::samePixels;

// Reproducible noise at any depth; palette pictures get a palette of noise.
Bitmap noiseAt(int width, int height, unsigned bpp, unsigned seed) {
    Bitmap bitmap(FreeImage_Allocate(width, height, static_cast<int>(bpp)));
    std::mt19937 random(seed);
    for (int y = 0; y < height; ++y) {
        BYTE* row = FreeImage_GetScanLine(bitmap.get(), y);
        for (unsigned x = 0; x < FreeImage_GetLine(bitmap.get()); ++x) row[x] = static_cast<BYTE>(random() & 0xFF);
    }
    RGBQUAD* palette = FreeImage_GetPalette(bitmap.get());
    for (unsigned i = 0; i < FreeImage_GetColorsUsed(bitmap.get()); ++i)
        palette[i] = {static_cast<BYTE>(random()), static_cast<BYTE>(random()), static_cast<BYTE>(random()), 0};
    return bitmap;
}

Bitmap freeImageTurn(const Bitmap& picture, int degrees, const RGBQUAD& back) {
    return Bitmap(FreeImage_Rotate(picture.get(), degrees, &back));
}

TEST(ShearedRotation, EveryWholeAngleGivesFreeImagesPixels) {
    const RGBQUAD back{20, 140, 250, 0};
    const struct {
        int width;
        int height;
    } sizes[] = {{1, 1}, {1, 6}, {6, 1}, {2, 2}, {13, 7}, {8, 31}};
    for (unsigned bpp : {24u, 32u})
        for (const auto& size : sizes)
            for (int degrees = 1; degrees < 360; ++degrees) {
                Bitmap picture = noiseAt(size.width, size.height, bpp, static_cast<unsigned>(degrees));
                Bitmap expected = freeImageTurn(picture, degrees, back);
                Bitmap turned = rotateWithShears(std::move(picture), degrees, back);
                ASSERT_TRUE(samePixels(turned, expected))
                    << bpp << " bits, " << size.width << " x " << size.height << ", " << degrees << " degrees";
            }
}

TEST(ShearedRotation, LargerPicturesAtAFewAngles) {
    const RGBQUAD back{0, 0, 255, 0};
    for (unsigned bpp : {24u, 32u})
        for (int degrees : {1, 17, 30, 45, 46, 89, 91, 134, 135, 136, 200, 225, 226, 270, 300, 315, 316, 359}) {
            Bitmap picture = noiseAt(211, 97, bpp, 7);
            Bitmap expected = freeImageTurn(picture, degrees, back);
            Bitmap turned = rotateWithShears(std::move(picture), degrees, back);
            ASSERT_TRUE(samePixels(turned, expected)) << bpp << " bits, " << degrees << " degrees";
        }
}

// The rotation step converts pictures of 16 bits or less to 24 bits first.
TEST(ShearedRotation, TheStepTurnsPaletteDepthsAsTwentyFourBits) {
    ConversionSettings settings;
    settings.doImageRotation = 1;
    settings.imageRotationType = 0;
    settings.imageRotationBackColor = "102030";
    const RGBQUAD back{0x30, 0x20, 0x10, 0};
    for (unsigned bpp : {1u, 4u, 8u, 24u})
        for (int degrees : {10, 45, 100, 181, 290}) {
            settings.imageRotation = degrees;
            Bitmap picture = noiseAt(40, 23, bpp, bpp);
            Bitmap wide(bpp == 24 ? FreeImage_Clone(picture.get()) : FreeImage_ConvertTo24Bits(picture.get()));
            Bitmap expected = freeImageTurn(wide, degrees, back);
            Bitmap turned = rotateImage(std::move(picture), settings);
            ASSERT_TRUE(samePixels(turned, expected)) << bpp << " bits, " << degrees << " degrees";
        }
}

TEST(ShearedRotation, ResolutionAndMetadataSurvive) {
    for (int degrees : {30, 90, 120, 250}) {
        Bitmap picture = noiseAt(30, 20, 24, 3);
        FreeImage_SetDotsPerMeterX(picture.get(), 11811);
        FreeImage_SetDotsPerMeterY(picture.get(), 5906);
        FITAG* tag = FreeImage_CreateTag();
        const std::string text = "a turned picture";
        FreeImage_SetTagKey(tag, "Comment");
        FreeImage_SetTagType(tag, FIDT_ASCII);
        FreeImage_SetTagLength(tag, static_cast<DWORD>(text.size() + 1));
        FreeImage_SetTagCount(tag, static_cast<DWORD>(text.size() + 1));
        FreeImage_SetTagValue(tag, text.c_str());
        FreeImage_SetMetadata(FIMD_COMMENTS, picture.get(), "Comment", tag);
        FreeImage_DeleteTag(tag);

        Bitmap turned = rotateWithShears(std::move(picture), degrees, RGBQUAD{});
        ASSERT_TRUE(turned) << degrees;
        EXPECT_EQ(FreeImage_GetDotsPerMeterX(turned.get()), 11811u) << degrees;
        EXPECT_EQ(FreeImage_GetDotsPerMeterY(turned.get()), 5906u) << degrees;
        FITAG* found = nullptr;
        ASSERT_TRUE(FreeImage_GetMetadata(FIMD_COMMENTS, turned.get(), "Comment", &found)) << degrees;
        EXPECT_EQ(std::string(static_cast<const char*>(FreeImage_GetTagValue(found))), text) << degrees;
    }
}

}  // namespace
}  // namespace pixalto
