// Colour correction, greyscale, threshold and dither give what FreeImage's
// own calls give on the same input, after the depth conversions they need.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/transforms/transforms.h"
#include "picture_test_helpers.h"

namespace pixalto {
namespace {

using test::noisePicture;
using test::Rgb;
using test::samePixels;

// Noise at the depths a loaded picture may have.
Bitmap noiseAtDepth(unsigned bpp, unsigned seed = 9) {
    Bitmap noise = noisePicture(47, 31, seed);
    switch (bpp) {
    case 1: return noise.then([](FIBITMAP* d) { return FreeImage_Threshold(d, 128); });
    case 4: return noise.then(FreeImage_ConvertTo4Bits);
    case 8: return noise.then(FreeImage_ConvertTo8Bits);
    case 32: return noise.then(FreeImage_ConvertTo32Bits);
    case 48: return noise.then(FreeImage_ConvertToRGB16);
    default: return noise;
    }
}

// FreeImage's result for the input converted to 24 bits when asked.
template <typename F>
Bitmap reference(unsigned bpp, bool to24, F&& call) {
    Bitmap input = noiseAtDepth(bpp);
    if (to24) input = input.then(FreeImage_ConvertTo24Bits);
    return input.then(call);
}

TEST(TransformAdjust, GreyscaleIsEightBitsAsFreeImageMakesThem) {
    ConversionSettings s;
    s.doImageGreyscale = 1;
    for (unsigned bpp : {1u, 4u, 8u, 24u, 32u, 48u}) {
        Bitmap grey = convertToGreyscale(noiseAtDepth(bpp), s);
        ASSERT_TRUE(grey) << bpp;
        EXPECT_EQ(grey.bpp(), 8u);
        EXPECT_TRUE(samePixels(grey, reference(bpp, bpp > 32, FreeImage_ConvertToGreyscale))) << bpp;
    }
}

// The brightness of a pixel from 0 to 255 (Rec. 709 weights) at any depth:
// palette entries, 16 to 32 bits, and the high bytes of 16-bit channels.
double brightnessAt(const Bitmap& b, unsigned x, unsigned y) {
    double r = 0, g = 0, bl = 0;
    if (FreeImage_GetImageType(b.get()) == FIT_RGB16) {
        const FIRGB16& p = reinterpret_cast<const FIRGB16*>(FreeImage_GetScanLine(b.get(), static_cast<int>(y)))[x];
        r = p.red / 257.0, g = p.green / 257.0, bl = p.blue / 257.0;
    } else {
        RGBQUAD q{};
        if (b.bpp() <= 8) {
            BYTE index = 0;
            FreeImage_GetPixelIndex(b.get(), x, y, &index);
            q = FreeImage_GetPalette(b.get())[index];
        } else {
            FreeImage_GetPixelColor(b.get(), x, y, &q);
        }
        r = q.rgbRed, g = q.rgbGreen, bl = q.rgbBlue;
    }
    return 0.2126 * r + 0.7152 * g + 0.0722 * bl;
}

TEST(TransformAdjust, ThresholdMakesWhiteWhatIsAtLeastTheLevelsLowByte) {
    for (unsigned bpp : {1u, 4u, 8u, 24u, 32u, 48u}) {
        for (int level : {0, 100, 300, -1}) {
            SCOPED_TRACE(std::to_string(bpp) + " bits, level " + std::to_string(level));
            ConversionSettings s;
            s.doImageThreshold = 1;
            s.imageThreshold = level;
            const Bitmap input = noiseAtDepth(bpp);
            const Bitmap result = applyThreshold(noiseAtDepth(bpp), s);
            ASSERT_TRUE(result);
            ASSERT_EQ(result.bpp(), 1u);
            ASSERT_EQ(result.width(), input.width());
            ASSERT_EQ(result.height(), input.height());
            const int low = level & 0xFF;
            int wrong = 0, white = 0;
            for (unsigned y = 0; y < input.height(); ++y)
                for (unsigned x = 0; x < input.width(); ++x) {
                    const double brightness = brightnessAt(input, x, y);
                    const bool isWhite = brightnessAt(result, x, y) > 127;
                    white += isWhite;
                    // Rounding may put a pixel right at the level on either side.
                    if (std::fabs(brightness - low) >= 1 && isWhite != (brightness >= low)) ++wrong;
                }
            EXPECT_EQ(wrong, 0);
            if (low == 0) {
                EXPECT_EQ(white, static_cast<int>(input.width() * input.height()));
            }
            if (low == 100 && bpp > 1) {
                EXPECT_GT(white, 0);
                EXPECT_LT(white, static_cast<int>(input.width() * input.height()));
            }
        }
    }
}

// The smallest shift, from 1 to 32, that maps the bilevel picture onto itself
// across and down; 0 when none does.
unsigned periodOf(const Bitmap& b) {
    const auto bit = [&](unsigned x, unsigned y) {
        BYTE index = 0;
        FreeImage_GetPixelIndex(b.get(), x, y, &index);
        return index;
    };
    for (unsigned p = 1; p <= 32; ++p) {
        bool repeats = true;
        for (unsigned y = 0; y + p < b.height() && repeats; ++y)
            for (unsigned x = 0; x + p < b.width() && repeats; ++x)
                repeats = bit(x, y) == bit(x + p, y) && bit(x, y) == bit(x, y + p);
        if (repeats) return p;
    }
    return 0;
}

TEST(TransformAdjust, EachDitherKeepsTheGreyLevelInItsOwnPattern) {
    // On an even grey, ordered dithers repeat their matrix, and clustered dots
    // theirs; error diffusion repeats no small tile. Each keeps the share of
    // white near the grey level.
    const struct {
        int code;
        unsigned period;
    } cases[] = {{0, 0}, {1, 4}, {2, 8}, {3, 16}, {4, 6}, {5, 8}, {6, 16}};
    const Rgb grey{90, 90, 90};
    std::vector<Bitmap> results;
    for (const auto& c : cases) {
        SCOPED_TRACE("code " + std::to_string(c.code));
        ConversionSettings s;
        s.doImageDither = 1;
        s.imageDitherAlgorithm = static_cast<int8_t>(c.code);
        Bitmap result = applyDither(test::solidPicture(96, 96, grey), s);
        ASSERT_TRUE(result);
        ASSERT_EQ(result.bpp(), 1u);
        EXPECT_EQ(periodOf(result), c.period);
        double white = 0;
        for (unsigned y = 0; y < 96; ++y)
            for (unsigned x = 0; x < 96; ++x) white += brightnessAt(result, x, y) > 127;
        EXPECT_NEAR(white / (96.0 * 96.0), 90.0 / 255.0, 0.06);
        results.push_back(std::move(result));
    }
    // Patterns of one size still differ between the ordered and the clustered dither.
    EXPECT_FALSE(samePixels(results[2], results[5]));
    EXPECT_FALSE(samePixels(results[3], results[6]));
    // An unknown code dithers as the first one does.
    for (int unknown : {7, -3}) {
        ConversionSettings s;
        s.doImageDither = 1;
        s.imageDitherAlgorithm = static_cast<int8_t>(unknown);
        EXPECT_TRUE(samePixels(applyDither(test::solidPicture(96, 96, grey), s), results[0])) << unknown;
    }
}

TEST(TransformAdjust, ThresholdThenDitherDithersTheBilevelPictureAgain) {
    ConversionSettings s;
    s.doImageThreshold = 1;
    s.imageThreshold = 128;
    s.doImageDither = 1;
    s.imageDitherAlgorithm = 1;
    Bitmap both = applyDither(applyThreshold(noisePicture(47, 31, 4), s), s);
    Bitmap bilevel = noisePicture(47, 31, 4).then([](FIBITMAP* d) { return FreeImage_Threshold(d, 128); });
    Bitmap expected = bilevel.then(FreeImage_ConvertTo24Bits).then([](FIBITMAP* d) {
        return FreeImage_Dither(d, FID_BAYER4x4);
    });
    EXPECT_TRUE(samePixels(both, expected));
}

TEST(TransformAdjust, ColorCorrectionConvertsShallowPicturesFirst) {
    ConversionSettings s;
    s.doImageColorCorrection = 1;
    s.imageBrightness = 20;
    s.imageContrast = -30;
    s.imageGamma = 1.7f;
    s.imageInvert = 1;
    const struct {
        unsigned in;
        unsigned out;
    } cases[] = {{1, 24}, {4, 24}, {8, 8}, {24, 24}, {32, 32}, {48, 24}};
    for (const auto& c : cases) {
        Bitmap result = correctColors(noiseAtDepth(c.in), s);
        ASSERT_TRUE(result) << c.in;
        EXPECT_EQ(result.bpp(), c.out) << c.in;
        Bitmap expected = noiseAtDepth(c.in);
        if (c.in != c.out) expected = expected.then(FreeImage_ConvertTo24Bits);
        FreeImage_AdjustColors(expected.get(), 20, -30, 1.7f, TRUE);
        EXPECT_TRUE(samePixels(result, expected)) << c.in;
    }
}

TEST(TransformAdjust, SwitchedOffStepsKeepTheInput) {
    const ConversionSettings off;
    Bitmap picture = noiseAtDepth(4);
    FIBITMAP* before = picture.get();
    picture = correctColors(std::move(picture), off);
    picture = convertToGreyscale(std::move(picture), off);
    picture = applyThreshold(std::move(picture), off);
    picture = applyDither(std::move(picture), off);
    picture = flipImage(std::move(picture), off);
    picture = resizeImage(std::move(picture), off);
    picture = rotateImage(std::move(picture), off);
    EXPECT_EQ(picture.get(), before);
    // An empty bitmap passes through every step as empty.
    ConversionSettings on;
    on.doImageGreyscale = on.doImageThreshold = on.doImageDither = on.doImageColorCorrection = 1;
    EXPECT_FALSE(applyDither(applyThreshold(convertToGreyscale(correctColors(Bitmap(), on), on), on), on));
}

}  // namespace
}  // namespace pixalto
