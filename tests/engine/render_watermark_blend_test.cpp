// Watermark pictures of every format blend with the picture by their
// opacity: 0 leaves the picture as it was, 255 shows the mark, values in
// between mix the two, whether the file has an alpha channel or not.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/drawing/drawing_layer.h"
#include "picture_test_helpers.h"
#include "tests/support/test_support.h"

namespace pixalto {
namespace {

using test::pixelAt;
using test::Rgb;
using test::solidPicture;

const Rgb kPicture{128, 128, 128};
const Rgb kRed{255, 0, 0};

struct MarkFile {
    const char* what;
    const char* prefix;  // ImageMagick's output format, when the name does not say it
    const char* name;
    int tolerance;  // what the format's own coding may change
};

const MarkFile kMarkFiles[] = {
    {"JPEG", "", "mark.jpg", 7},
    {"PNG, 24 bits", "PNG24:", "mark24.png", 2},
    {"PNG, 32 bits", "PNG32:", "mark32.png", 2},
    {"GIF", "", "mark.gif", 2},
    {"PCX", "", "mark.pcx", 2},
    {"TIFF", "", "mark.tif", 2},
    {"BMP, 40-byte header", "BMP3:", "mark3.bmp", 2},
    {"BMP, 124-byte header", "BMP:", "mark5.bmp", 2},
};

int mixed(int mark, int picture, int opacity) {
    return (mark * opacity + picture * (255 - opacity) + 127) / 255;
}

TEST(WatermarkBlend, EveryFormatBlendsByItsOpacity) {
    test::TempDir dir;
    for (const MarkFile& format : kMarkFiles) {
        const std::string path = (dir / format.name).string();
        const std::string command =
            "convert -size 40x20 xc:red -type TrueColor '" + std::string(format.prefix) + path + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        ASSERT_TRUE(watermarkPictureLoads(path)) << format.what;
        for (const int opacity : {0, 128, 255}) {
            ConversionSettings s;
            s.doWatermark = 2;
            s.wmImage = path;
            s.wmImagePosition = 0;
            s.wmImageOpacity = opacity;
            const Bitmap marked = drawWatermark(solidPicture(80, 50, kPicture), s, FileNaming{});
            ASSERT_TRUE(marked) << format.what;
            const Rgb inside = pixelAt(marked, 30, 20);
            const Rgb expected{mixed(kRed.red, kPicture.red, opacity),
                               mixed(kRed.green, kPicture.green, opacity),
                               mixed(kRed.blue, kPicture.blue, opacity)};
            EXPECT_NEAR(inside.red, expected.red, format.tolerance)
                << format.what << " at opacity " << opacity;
            EXPECT_NEAR(inside.green, expected.green, format.tolerance)
                << format.what << " at opacity " << opacity;
            EXPECT_NEAR(inside.blue, expected.blue, format.tolerance)
                << format.what << " at opacity " << opacity;
            EXPECT_EQ(pixelAt(marked, 60, 40), kPicture) << format.what << ": outside the mark";
        }
    }
}

}  // namespace
}  // namespace pixalto
