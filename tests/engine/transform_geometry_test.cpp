// Rotation, resize and flips of the working picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/transforms/picture_helpers.h"
#include "engine/transforms/transforms.h"
#include "picture_test_helpers.h"

namespace pixalto {
namespace {

using test::noisePicture;
using test::pixelAt;
using test::Rgb;
using test::samePixels;
using test::solidPicture;

// Tests the geometric steps rotateImage, resizeImage and flipImage by building ConversionSettings
// that switch on one step, running it on a solid, noise or two-level picture, and checking the
// result's size, depth and pixels against fixed numbers or FreeImage's own calls. Each step takes
// its Bitmap by move and returns one; comparing get() pointers before and after shows when a
// switched-off or no-op step hands back the very same bitmap. Rotation type 0 grows the canvas to
// hold the turned picture, type 1 keeps the canvas and fills uncovered areas with the background
// colour. Resize covers pixel and percentage units (333 at 50 gives 166.5), aspect ratio, a type
// that skips small pictures, six filter codes and a memory ceiling checked by fitsPixelMemory.
ConversionSettings rotation(int angle, int type, const std::string& back = "FF0000") {
    ConversionSettings s;
    s.doImageRotation = 1;
    s.imageRotation = angle;
    s.imageRotationType = static_cast<int8_t>(type);
    s.imageRotationBackColor = back;
    return s;
}

TEST(TransformRotate, QuarterTurnSwapsSidesAndDiagonalShowsBackground) {
    const Rgb green{0, 200, 0};
    // A 200x100 picture turned a quarter comes out 100x200; a solid picture turned exactly 90
    // degrees leaves no uncovered pixel, so even the corner is the picture's green.
    Bitmap quarter = rotateImage(solidPicture(200, 100, green), rotation(90, 0));
    ASSERT_TRUE(quarter);
    EXPECT_EQ(quarter.width(), 100u);
    EXPECT_EQ(quarter.height(), 200u);
    EXPECT_EQ(pixelAt(quarter, 0, 0), green);

    // At 45 degrees both sides of the bounding box become (200 + 100) x cos 45 ≈ 212, so the
    // corners lie outside the turned rectangle and show the default background "FF0000", red.
    Bitmap diagonal = rotateImage(solidPicture(200, 100, green), rotation(45, 0));
    ASSERT_TRUE(diagonal);
    EXPECT_GT(diagonal.width(), 200u);
    EXPECT_GT(diagonal.height(), 100u);
    const int w = static_cast<int>(diagonal.width());
    const int h = static_cast<int>(diagonal.height());
    const Rgb red{255, 0, 0};
    EXPECT_EQ(pixelAt(diagonal, 0, 0), red);
    EXPECT_EQ(pixelAt(diagonal, w - 1, 0), red);
    EXPECT_EQ(pixelAt(diagonal, 0, h - 1), red);
    EXPECT_EQ(pixelAt(diagonal, w - 1, h - 1), red);
    EXPECT_EQ(pixelAt(diagonal, w / 2, h / 2), green);
}

TEST(TransformRotate, BackgroundTextReadPairByPair) {
    const struct {
        const char* back;
        Rgb corner;
    } cases[] = {
        {"FF00", {0, 0, 0}},        // not six characters: black
        {"FF00000", {0, 0, 0}},
        {"FF00GG", {255, 0, 0}},    // a pair of non-digits is 0
        {"1G2h3z", {1, 2, 3}},      // each pair read up to its first non-digit
    };
    // At 45 degrees the top-left pixel is always uncovered, so it shows exactly the background
    // parsed from the text.
    for (const auto& c : cases) {
        Bitmap turned = rotateImage(solidPicture(60, 40, {0, 200, 0}), rotation(45, 0, c.back));
        ASSERT_TRUE(turned) << c.back;
        EXPECT_EQ(pixelAt(turned, 0, 0), c.corner) << c.back;
    }
}

TEST(TransformRotate, AdvancedTurnsAboutTheCentreOnTheSameCanvas) {
    // Type 1 keeps the 200x100 canvas at every angle, even at 90 degrees where type 0 swaps the
    // sides.
    for (int angle : {45, 90, 359}) {
        Bitmap turned = rotateImage(noisePicture(200, 100), rotation(angle, 1));
        ASSERT_TRUE(turned) << angle;
        EXPECT_EQ(turned.width(), 200u);
        EXPECT_EQ(turned.height(), 100u);
    }
    // Inside, the same as FreeImage's own turn about the centre.
    Bitmap source = noisePicture(200, 100, 3);
    // FreeImage_RotateEx with no shift, origin at the centre (100, 50) and masking on; only a
    // strip around the centre of row 50 is compared, well inside the covered area.
    Bitmap expected(FreeImage_RotateEx(source.get(), 30, 0.0, 0.0, 100.0, 50.0, TRUE));
    Bitmap turned = rotateImage(std::move(source), rotation(30, 1));
    for (int x = 80; x < 120; ++x) EXPECT_EQ(pixelAt(turned, x, 50), pixelAt(expected, x, 50));
}

TEST(TransformRotate, AdvancedFillsTheUncoveredCornersWithTheBackground) {
    const Rgb green{0, 200, 0}, red{255, 0, 0};
    for (unsigned bpp : {24u, 32u}) {
        for (int angle : {30, 45, 90, 300}) {
            SCOPED_TRACE(std::to_string(angle) + " degrees, " + std::to_string(bpp) + " bits");
            Bitmap turned = rotateImage(solidPicture(200, 100, green, bpp), rotation(angle, 1));
            ASSERT_TRUE(turned);
            // The four corners are uncovered at every one of these angles,
            // the centre is covered.
            EXPECT_EQ(pixelAt(turned, 0, 0), red);
            EXPECT_EQ(pixelAt(turned, 199, 0), red);
            EXPECT_EQ(pixelAt(turned, 0, 99), red);
            EXPECT_EQ(pixelAt(turned, 199, 99), red);
            EXPECT_EQ(pixelAt(turned, 100, 50), green);
            // Only the two colours and their blends along the edges: no
            // ghost copies of the picture.
            for (int y = 0; y < 100; ++y)
                for (int x = 0; x < 200; ++x) {
                    const Rgb p = pixelAt(turned, x, y);
                    ASSERT_EQ(p.blue, 0) << x << "," << y;
                    // A pure red gives 255/255 + 0 = 1, a pure green 0 + 200/200 = 1, and any
                    // linear blend of the two also sums to 1; 0.02 leaves room for rounding, while
                    // any other colour breaks the sum.
                    ASSERT_NEAR(p.red / 255.0 + p.green / 200.0, 1.0, 0.02) << x << "," << y;
                }
        }
    }
}

// Both rotation types convert 1-, 4- and 8-bit input to 24 bits, and keep 24 and 32 bits as they
// are.
TEST(TransformRotate, DepthsOfSixteenOrLessBecomeTwentyFourBits) {
    const struct {
        unsigned in;
        unsigned out;
    } cases[] = {{1, 24}, {4, 24}, {8, 24}, {24, 24}, {32, 32}};
    for (const auto& c : cases) {
        for (int type : {0, 1}) {
            Bitmap picture(FreeImage_Allocate(40, 20, c.in));
            Bitmap turned = rotateImage(std::move(picture), rotation(90, type));
            ASSERT_TRUE(turned) << c.in;
            EXPECT_EQ(turned.bpp(), c.out) << c.in << " type " << type;
        }
    }
    // An unknown type converts but does not turn.
    Bitmap unknown = rotateImage(Bitmap(FreeImage_Allocate(40, 20, 8)), rotation(90, 5));
    EXPECT_EQ(unknown.bpp(), 24u);
    EXPECT_EQ(unknown.width(), 40u);
}

TEST(TransformRotate, AnglesOutsideTheOpenCircleDoNothing) {
    // Only angles strictly between 0 and 360 turn; zero, a full turn, negatives, larger values and
    // both int extremes return the same bitmap untouched.
    for (int angle : {0, 360, -90, 450, 100000, INT32_MIN, INT32_MAX}) {
        Bitmap picture(FreeImage_Allocate(40, 20, 8));
        FIBITMAP* before = picture.get();
        Bitmap result = rotateImage(std::move(picture), rotation(angle, 0));
        EXPECT_EQ(result.get(), before) << angle;
    }
    ConversionSettings off = rotation(90, 0);
    off.doImageRotation = 0;
    Bitmap picture(FreeImage_Allocate(40, 20, 8));
    FIBITMAP* before = picture.get();
    EXPECT_EQ(rotateImage(std::move(picture), off).get(), before);
}

// Source size, the target of each side with its unit, the keepAspect and resizeType flags, then
// the size the test expects.
struct ResizeCase {
    int width, height;
    int targetWidth, widthUnit, targetHeight, heightUnit;
    int keepAspect, resizeType;
    unsigned expectWidth, expectHeight;
};

ConversionSettings resizeSettings(const ResizeCase& c) {
    ConversionSettings s;
    s.doImageResize = 1;
    s.imageWidth = c.targetWidth;
    s.imageWidthUnit = static_cast<int8_t>(c.widthUnit);
    s.imageHeight = c.targetHeight;
    s.imageHeightUnit = static_cast<int8_t>(c.heightUnit);
    s.keepAspectRatio = static_cast<int8_t>(c.keepAspect);
    s.imageResizeType = static_cast<int8_t>(c.resizeType);
    return s;
}

TEST(TransformResize, SizesFromUnitsAspectRatioAndResizeType) {
    // With resizeType 1, a picture is left alone only when it is smaller than the target on both
    // sides: 100x100 under 200x200 stays, while 300x100 and 100x200, each reaching 200 on one
    // side, are resized.
    const ResizeCase cases[] = {
        {333, 200, 50, 1, 50, 1, 0, 0, 166, 100},    // 166.5 rounds to even
        {335, 200, 50, 1, 50, 1, 0, 0, 168, 100},    // 167.5 rounds to even
        {640, 480, 320, 0, 100, 0, 0, 0, 320, 100},  // pixels, no aspect
        {800, 600, 400, 0, 1, 0, 1, 0, 400, 300},    // landscape: width rules
        {600, 800, 1, 0, 400, 0, 1, 0, 300, 400},    // portrait: height rules
        {300, 100, 200, 0, 200, 0, 1, 0, 200, 67},   // 66.67 rounds up
        {800, 600, 400, 0, 0, 0, 1, 0, 800, 600},    // a zero side: no resize
        {800, 600, -5, 0, 100, 0, 0, 0, 800, 600},   // negative: no resize
        {800, 600, 400, 3, 100, 0, 0, 0, 800, 600},  // unknown unit counts as 0
        {100, 100, 200, 0, 200, 0, 0, 1, 100, 100},  // large images only: not enlarged
        {300, 100, 200, 0, 200, 0, 0, 1, 200, 200},  // larger in one direction
        {300, 100, 200, 0, 200, 0, 1, 1, 200, 67},
        {100, 200, 200, 0, 200, 0, 0, 1, 200, 200},  // equal in one direction is not smaller
        {640, 480, 1, 0, 1, 0, 0, 0, 1, 1},
        {1000, 2, 100, 0, 100, 0, 1, 0, 100, 1},     // never rounded to nothing
    };
    for (const ResizeCase& c : cases) {
        Bitmap result = resizeImage(noisePicture(c.width, c.height), resizeSettings(c));
        ASSERT_TRUE(result) << c.width << "x" << c.height;
        EXPECT_EQ(result.width(), c.expectWidth) << c.width << "x" << c.height << " -> " << c.targetWidth;
        EXPECT_EQ(result.height(), c.expectHeight) << c.width << "x" << c.height << " -> " << c.targetHeight;
    }
}

TEST(TransformResize, SameSizeAndSwitchedOffKeepTheInput) {
    for (int on : {0, 1}) {
        Bitmap picture = noisePicture(64, 48);
        FIBITMAP* before = picture.get();
        // When switched off, the width is also changed to 10, so the unchanged pointer shows the
        // target is ignored; when on, a target equal to the picture's own 64x48 size is a no-op.
        ConversionSettings s = resizeSettings({64, 48, 64, 0, 48, 0, 0, 0, 0, 0});
        if (!on) s.imageWidth = 10;
        s.doImageResize = static_cast<int8_t>(on);
        EXPECT_EQ(resizeImage(std::move(picture), s).get(), before);
    }
}

// A grey picture whose left half is one level and right half another.
Bitmap stepPicture(int width, int height, int left, int right) {
    Bitmap picture = solidPicture(width, height, {left, left, left});
    for (int y = 0; y < height; ++y) {
        BYTE* row = FreeImage_GetScanLine(picture.get(), y);
        // The fill writes three bytes per pixel, matching the 24-bit solid picture; columns from
        // width / 2 onward get the right level.
        for (int x = width / 2; x < width; ++x) std::fill_n(row + x * 3, 3, static_cast<BYTE>(right));
    }
    return picture;
}

Bitmap resizedWith(int algorithm, Bitmap picture, int width, int height) {
    // Targets are in pixels (unit 0), with no aspect ratio and resize type 0, so the result is
    // exactly width x height.
    ConversionSettings s = resizeSettings({static_cast<int>(picture.width()), static_cast<int>(picture.height()), width, 0,
                                           height, 0, 0, 0, 0, 0});
    s.imageResizeAlgorithm = static_cast<int8_t>(algorithm);
    return resizeImage(std::move(picture), s);
}

TEST(TransformResize, EachFilterShowsItsOwnKindOfResult) {
    // The box filter halves a picture into the means of its 2 x 2 blocks.
    const Bitmap noise = noisePicture(40, 30, 5);
    // 40x30 to 20x15 is an exact halving, so each output pixel should be within 1 of the mean of
    // its 2x2 source block; only red and green are checked.
    const Bitmap halved = resizedWith(0, noisePicture(40, 30, 5), 20, 15);
    ASSERT_TRUE(halved);
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 20; ++x) {
            const Rgb a = pixelAt(noise, 2 * x, 2 * y), b = pixelAt(noise, 2 * x + 1, 2 * y),
                      c = pixelAt(noise, 2 * x, 2 * y + 1), d = pixelAt(noise, 2 * x + 1, 2 * y + 1);
            const Rgb got = pixelAt(halved, x, y);
            ASSERT_NEAR(got.red, (a.red + b.red + c.red + d.red) / 4.0, 1) << x << "," << y;
            ASSERT_NEAR(got.green, (a.green + b.green + c.green + d.green) / 4.0, 1) << x << "," << y;
        }

    // Enlarging a step between two greys: box, bilinear and B-spline stay
    // between them; bicubic, Catmull-Rom and Lanczos ring past them.
    const bool overshoots[] = {false, false, false, true, true, true};
    std::vector<Bitmap> enlarged;
    for (int code = 0; code < 6; ++code) {
        // A 16x4 step from 60 to 190, enlarged four times; row 8 is in the middle of the 16-row
        // result, away from top and bottom edge effects.
        Bitmap result = resizedWith(code, stepPicture(16, 4, 60, 190), 64, 16);
        ASSERT_TRUE(result) << code;
        int lowest = 255, highest = 0;
        for (int x = 0; x < 64; ++x) {
            lowest = std::min(lowest, pixelAt(result, x, 8).red);
            highest = std::max(highest, pixelAt(result, x, 8).red);
        }
        // A filter rings when some pixel of the row drops below 60 or rises above 190.
        EXPECT_EQ(lowest < 60 || highest > 190, overshoots[code]) << "code " << code << ": " << lowest << " to " << highest;
        enlarged.push_back(std::move(result));
    }
    // Six codes, six different pictures; unknown codes give the default, bicubic.
    for (size_t i = 0; i < enlarged.size(); ++i)
        for (size_t j = i + 1; j < enlarged.size(); ++j)
            EXPECT_FALSE(samePixels(enlarged[i], enlarged[j])) << "codes " << i << " and " << j;
    // Codes 6 and -1 must give the same pixels as code 3, the bicubic result.
    for (int unknown : {6, -1})
        EXPECT_TRUE(samePixels(resizedWith(unknown, stepPicture(16, 4, 60, 190), 64, 16), enlarged[3])) << unknown;
}

TEST(TransformResize, ResultsPastTheMemoryCeilingFailWithoutAllocating) {
    // Each case asks for a result too large for the pixel-memory ceiling, directly, by a huge
    // percentage, at INT32_MAX width, or through the aspect ratio; each must return an empty
    // Bitmap.
    const ResizeCase huge[] = {
        {640, 480, 100000, 0, 100000, 0, 0, 0, 0, 0},
        {640, 480, 2000000000, 1, 100, 1, 0, 0, 0, 0},
        {640, 480, INT32_MAX, 0, 1, 0, 0, 0, 0, 0},
        {640, 480, 100000, 0, 1, 0, 1, 0, 0, 0},  // height follows: 100000 x 75000
    };
    for (const ResizeCase& c : huge) EXPECT_FALSE(resizeImage(noisePicture(c.width, c.height), resizeSettings(c)));
    // 65536 x 65536 pixels at 8 bits is 2^35 bits, exactly 4 GiB, the largest accepted; 65537
    // columns go past it, and 65536 x 32768 at 16 bits is again exactly 4 GiB. A zero side is
    // refused.
    EXPECT_TRUE(fitsPixelMemory(65536, 65536, 8));  // exactly 4 GiB
    EXPECT_FALSE(fitsPixelMemory(65537, 65536, 8));
    EXPECT_TRUE(fitsPixelMemory(65536, 32768, 16));
    EXPECT_FALSE(fitsPixelMemory(0, 10, 8));
}

TEST(TransformFlip, MatchesFreeImageFlipsAtAnyDepth) {
    for (unsigned bpp : {1u, 8u, 24u}) {
        for (int horizontal : {0, 1}) {
            for (int vertical : {0, 1}) {
                Bitmap noise = noisePicture(33, 21, bpp);
                // The 8-bit source comes from FreeImage's greyscale conversion and the 1-bit one
                // from a threshold at 128.
                Bitmap source = bpp == 24 ? std::move(noise)
                                          : (bpp == 8 ? noise.then(FreeImage_ConvertToGreyscale)
                                                      : noise.then([](FIBITMAP* d) { return FreeImage_Threshold(d, 128); }));
                // The expected picture is a clone flipped in place by FreeImage, so the source
                // itself stays unflipped for flipImage.
                Bitmap expected(FreeImage_Clone(source.get()));
                if (horizontal) FreeImage_FlipHorizontal(expected.get());
                if (vertical) FreeImage_FlipVertical(expected.get());
                ConversionSettings s;
                s.doImageFlipHorizontal = static_cast<int8_t>(horizontal);
                s.doImageFlipVertical = static_cast<int8_t>(vertical);
                FIBITMAP* before = source.get();
                Bitmap flipped = flipImage(std::move(source), s);
                // flipImage flips in place and returns the same bitmap, at every depth and with
                // either flag on or off.
                EXPECT_EQ(flipped.get(), before);
                EXPECT_TRUE(samePixels(flipped, expected)) << bpp << " " << horizontal << vertical;
            }
        }
    }
}

}  // namespace
}  // namespace pixalto
