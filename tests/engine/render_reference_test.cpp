// Frames and watermarks keep their exact pixels: a table of frames and marks
// (sides, opacities, positions, rotations, cuts, text and picture marks) on
// 8-, 24- and 32-bit pictures, each compared with a checksum of the output's
// bytes as the drawing code gave it when the table was made.
//
// The checksums of text marks depend on the installed faces (DejaVu Sans from
// fonts-dejavu-core, as scripts/install-deps.sh installs it) and FreeType.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <functional>
#include <string>

#include "engine/drawing/drawing_layer.h"
#include "picture_test_helpers.h"
#include "tests/support/test_support.h"

namespace pixalto {
namespace {

// FNV-1a over size, depth and the pixel bytes of every row (row padding left out).
uint64_t checksum(const Bitmap& bitmap) {
    uint64_t hash = 14695981039346656037ull;
    const auto add = [&hash](uint8_t byte) {
        hash ^= byte;
        hash *= 1099511628211ull;
    };
    const auto addNumber = [&add](unsigned value) {
        for (int shift = 0; shift < 32; shift += 8) add(static_cast<uint8_t>(value >> shift));
    };
    addNumber(bitmap.width());
    addNumber(bitmap.height());
    addNumber(bitmap.bpp());
    const unsigned bytes = (bitmap.width() * bitmap.bpp() + 7) / 8;
    for (unsigned y = 0; y < bitmap.height(); ++y) {
        const BYTE* row = FreeImage_GetScanLine(bitmap.get(), static_cast<int>(y));
        for (unsigned x = 0; x < bytes; ++x) add(row[x]);
    }
    return hash;
}

constexpr int kWidth = 123;
constexpr int kHeight = 77;

// Reproducible pictures of 8 (a 256-colour palette), 24 and 32 bits.
Bitmap picture(unsigned bpp) {
    if (bpp == 24) return test::noisePicture(kWidth, kHeight, 7);
    Bitmap bitmap(
        FreeImage_Allocate(kWidth, kHeight, bpp, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK));
    uint32_t state = 12345;
    const auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return static_cast<BYTE>(state >> 16);
    };
    if (bpp == 8) {
        RGBQUAD* palette = FreeImage_GetPalette(bitmap.get());
        for (int i = 0; i < 256; ++i)
            palette[i] = {static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>((i * 7) & 0xFF),
                          0};
    }
    const unsigned bytes = kWidth * bpp / 8;
    for (int y = 0; y < kHeight; ++y) {
        BYTE* row = FreeImage_GetScanLine(bitmap.get(), y);
        for (unsigned x = 0; x < bytes; ++x) row[x] = next();
    }
    return bitmap;
}

// A picture mark: 40 x 25 with an alpha gradient, or 30 x 20 opaque.
std::string markFile(const test::TempDir& dir, bool withAlpha) {
    const int width = withAlpha ? 40 : 30;
    const int height = withAlpha ? 25 : 20;
    Bitmap mark(FreeImage_Allocate(width, height, withAlpha ? 32 : 24, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK,
                                   FI_RGBA_BLUE_MASK));
    const unsigned step = withAlpha ? 4 : 3;
    for (int y = 0; y < height; ++y) {
        BYTE* row = FreeImage_GetScanLine(mark.get(), y);
        for (int x = 0; x < width; ++x, row += step) {
            row[FI_RGBA_RED] = static_cast<BYTE>(x * 6);
            row[FI_RGBA_GREEN] = static_cast<BYTE>(y * 10);
            row[FI_RGBA_BLUE] = static_cast<BYTE>(200 - x * 3);
            if (withAlpha) row[FI_RGBA_ALPHA] = static_cast<BYTE>(x * 255 / (width - 1));
        }
    }
    const std::string path = (dir.path() / (withAlpha ? "alpha.png" : "opaque.png")).string();
    EXPECT_TRUE(FreeImage_Save(FIF_PNG, mark.get(), path.c_str(), 0));
    return path;
}

ConversionSettings frame(int left, int right, int top, int bottom, int opacity = 255) {
    ConversionSettings s;
    s.doFrame = 1;
    s.frameSolidLeft = left;
    s.frameSolidRight = right;
    s.frameSolidTop = top;
    s.frameSolidBottom = bottom;
    s.frameSolidLeftColor = "FF2000";
    s.frameSolidRightColor = "10FF30";
    s.frameSolidTopColor = "2040FF";
    s.frameSolidBottomColor = "FFEE00";
    s.frameSolidOpacity = opacity;
    return s;
}

ConversionSettings text(const std::string& words, int position, int rotation = 0) {
    ConversionSettings s;
    s.doWatermark = 1;
    s.wmText = words;
    s.wmFont = "DejaVu Sans";
    s.wmFontSize = 11;
    s.wmFontColor = "FFF0C0";
    s.wmBackColor = "102040";
    s.wmBackOpacity = 120;
    s.wmTextOpacity = 230;
    s.wmTextPosition = position;
    s.wmTextXOffset = 6;
    s.wmTextYOffset = 4;
    s.wmTextRotation = rotation;
    return s;
}

ConversionSettings pictureMark(const std::string& path, int position, int rotation = 0) {
    ConversionSettings s;
    s.doWatermark = 2;
    s.wmImage = path;
    s.wmImagePosition = position;
    s.wmImageXOffset = 5;
    s.wmImageYOffset = 7;
    s.wmImageRotation = rotation;
    return s;
}

struct Case {
    const char* name;
    std::function<ConversionSettings(const std::string& alphaMark, const std::string& opaqueMark)> settings;
    uint64_t sums[3];  // 8, 24 and 32 bits
};

class RenderReference : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(loadWatermarkFont(text("x", 0))); }
    test::TempDir dir;
};

TEST_F(RenderReference, FramesAndMarksKeepTheirPixels) {
    const std::string alphaMark = markFile(dir, true);
    const std::string opaqueMark = markFile(dir, false);
    using A = const std::string&;
    const Case cases[] = {
        {"left band",
         [](A, A) { return frame(10, 0, 0, 0); },
         {0xd7aab0d260ec9eb1ull, 0xddfea03aba3f1d5dull, 0x0c50bdd8fa8dccf0ull}},
        {"four sides",
         [](A, A) { return frame(20, 20, 20, 20); },
         {0x16f7861b1c79996cull, 0x41fcecb22022bae6ull, 0xfee7a87c3f5ca431ull}},
        {"uneven sides at half strength",
         [](A, A) { return frame(7, 13, 3, 17, 128); },
         {0x76fe3b6fa5ef1c85ull, 0x4a2e4fee3c818f71ull, 0x33c44e260d59789full}},
        {"top only, opacity 200",
         [](A, A) { return frame(0, 0, 25, 0, 200); },
         {0x4cba041a56e224fcull, 0xb0b74bab493e9ffaull, 0xc975b456862101e2ull}},
        {"sides wider than the picture",
         [](A, A) { return frame(70, 60, 50, 45); },
         {0xd64bc79714fcd038ull, 0xd64bc79714fcd038ull, 0xd64bc79714fcd038ull}},
        {"left and right sides overlapping",
         [](A, A) { return frame(70, 60, 10, 5, 180); },
         {0x6711e16c204734fcull, 0x3c00e32c8f793034ull, 0x8656d9b54ace98c7ull}},
        {"negative sides",
         [](A, A) { return frame(-5, 8, 6, -3); },
         {0x2364893fa168ff2full, 0x7e7b19133405a9fbull, 0x53aa45ae2f7c5baeull}},
        {"opacity 0",
         [](A, A) { return frame(9, 9, 9, 9, 0); },
         {0x4d404ab759837516ull, 0x4f74c4271ca15d1aull, 0x8033453a0d9d25dbull}},
        {"plain text bottom right",
         [](A, A) { return text("Hi there", 8); },
         {0x91f4a6680bf827f7ull, 0x0ed0c35327e574cdull, 0x7279b809ad90bf3cull}},
        {"antialiased text centred, turned 30",
         [](A, A) {
             ConversionSettings s = text("Pixalto 2026", 4, 30);
             s.wmTextAntialiasing = 1;
             return s;
         },
         {0x050f2c7414843bcdull, 0xa8290eab7ea86a40ull, 0xd3979612a223da5full}},
        {"three lines centred in the frame, bold italic underlined",
         [](A, A) {
             ConversionSettings s = text("One%eol%second line%EOL%3", 0);
             s.doFrame = 1;
             s.frameSolidLeft = s.frameSolidTop = 12;
             s.frameSolidRight = s.frameSolidBottom = 5;
             s.wmTextBoundary = 1;
             s.wmTextAlignment = 1;
             s.wmTextPadding = 3;
             s.wmFontLeading = 2;
             s.wmFontStyle = 3;
             s.wmFontEffect = 1;
             return s;
         },
         {0xfbc01106d9c26019ull, 0x22862bb889ee119cull, 0xecba24397ced626dull}},
        {"antialiased lines right-aligned, turned 90",
         [](A, A) {
             ConversionSettings s = text("ab%eol%longer", 2, 90);
             s.wmTextAntialiasing = 1;
             s.wmTextAlignment = 2;
             s.wmBackOpacity = 255;
             return s;
         },
         {0x1e756d92ff8b2cdcull, 0x99f16d67c0e020f0ull, 0xba4bf1ce4e075503ull}},
        {"text cut to the picture",
         [](A, A) { return text("a line far wider than the picture it is on", 6); },
         {0xdccf39790fe2e9d8ull, 0x588da092b5612536ull, 0x99650935d00f882aull}},
        {"text reaching past the picture is left out",
         [](A, A) {
             ConversionSettings s = text("Hi", 0);
             s.wmTextXOffset = -4;
             return s;
         },
         {0x4d404ab759837516ull, 0x4f74c4271ca15d1aull, 0x8033453a0d9d25dbull}},
        {"alpha picture bottom left",
         [](A alpha, A) { return pictureMark(alpha, 6); },
         {0x3691458f113047a0ull, 0x3bf2752c46b894ceull, 0x5dbbb5509a05f3b0ull}},
        {"opaque picture at half strength, grey",
         [](A, A opaque) {
             ConversionSettings s = pictureMark(opaque, 1);
             s.wmImageOpacity = 128;
             s.wmImageGreyscale = 1;
             return s;
         },
         {0x607dbd5e75661458ull, 0x9158ca9377c4f1f6ull, 0x72c212e2a209b18cull}},
        {"alpha picture turned 45, centred",
         [](A alpha, A) { return pictureMark(alpha, 4, 45); },
         {0x8dec1fcf60a01dfdull, 0x8a58d14350cd955aull, 0x7fe9658341c31ebbull}},
        {"opaque picture turned 200 inside a frame",
         [](A, A opaque) {
             ConversionSettings s = pictureMark(opaque, 8, 200);
             s.doFrame = 1;
             s.frameSolidRight = s.frameSolidBottom = 15;
             s.frameSolidOpacity = 90;
             s.wmImageBoundary = 1;
             s.wmImageOpacity = 200;
             return s;
         },
         {0xd419ac1578af1f8cull, 0xc509a856ce2b64daull, 0x09cf8ae8e637e287ull}},
        {"picture cut to the area",
         [](A alpha, A) {
             ConversionSettings s = pictureMark(alpha, 0);
             s.wmImageXOffset = 100;
             s.wmImageYOffset = 60;
             return s;
         },
         {0xaa183eb774109d7dull, 0xb9591cdd118c009bull, 0xc21f6aa90d79e8b9ull}},
    };
    const unsigned depths[] = {8, 24, 32};
    FileNaming file;
    for (const Case& c : cases) {
        const ConversionSettings s = c.settings(alphaMark, opaqueMark);
        for (int d = 0; d < 3; ++d) {
            Bitmap drawn = drawWatermark(drawFrame(picture(depths[d]), s), s, file);
            ASSERT_TRUE(drawn) << c.name << " at " << depths[d] << " bits";
            char actual[32];
            std::snprintf(actual, sizeof actual, "0x%016" PRIx64, checksum(drawn));
            EXPECT_EQ(checksum(drawn), c.sums[d])
                << c.name << " at " << depths[d] << " bits gives " << actual;
        }
    }
}

}  // namespace
}  // namespace pixalto
