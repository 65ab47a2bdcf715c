// PBM and WBMP hold black and white only: a two-colour picture comes back
// with its darker colour black and its lighter white, whichever palette entry
// each colour had.
#include <gtest/gtest.h>
#include <FreeImage.h>

#include <string>

#include "engine/bitmap.h"
#include "engine/formats/output_format.h"
#include "tests/support/test_support.h"

namespace pixalto {
namespace {

// 16 x 2 pixels, bit pattern by x and y; entry 0 and 1 of the palette as given.
Bitmap twoColours(RGBQUAD first, RGBQUAD second) {
    Bitmap b(FreeImage_Allocate(16, 2, 1));
    RGBQUAD* palette = FreeImage_GetPalette(b.get());
    palette[0] = first;
    palette[1] = second;
    for (unsigned y = 0; y < 2; ++y)
        for (unsigned x = 0; x < 16; ++x) {
            BYTE index = (x * 3 + y) % 5 < 2 ? 1 : 0;
            FreeImage_SetPixelIndex(b.get(), x, y, &index);
        }
    return b;
}

TEST(BlackAndWhite, TheDarkerColourComesBackBlackFromPbmAndWbmp) {
    const RGBQUAD dark{30, 20, 10, 0}, light{220, 210, 200, 0};
    test::TempDir dir;
    for (const char* ext : {"pbm", "wbmp"}) {
        const OutputFormatDescriptor* format = outputFormatFor(ext);
        ASSERT_NE(format, nullptr);
        for (const bool darkFirst : {true, false}) {
            SCOPED_TRACE(std::string(ext) + (darkFirst ? ", dark first" : ", light first"));
            const Bitmap source = darkFirst ? twoColours(dark, light) : twoColours(light, dark);
            Bitmap written(FreeImage_Clone(source.get()));
            if (format->beforeWrite) format->beforeWrite(written.get());
            const std::string path = (dir.path() / (std::string("p.") + ext)).string();
            const auto fif = static_cast<FREE_IMAGE_FORMAT>(format->formatId);
            ASSERT_TRUE(FreeImage_Save(fif, written.get(), path.c_str()));
            const Bitmap back(FreeImage_Load(fif, path.c_str()));
            ASSERT_TRUE(back);
            const Bitmap colour(FreeImage_ConvertTo24Bits(back.get()));
            const RGBQUAD* palette = FreeImage_GetPalette(source.get());
            for (unsigned y = 0; y < 2; ++y)
                for (unsigned x = 0; x < 16; ++x) {
                    BYTE index = 0;
                    FreeImage_GetPixelIndex(source.get(), x, y, &index);
                    const bool wasDark = palette[index].rgbRed == dark.rgbRed;
                    RGBQUAD got{};
                    FreeImage_GetPixelColor(colour.get(), x, y, &got);
                    EXPECT_EQ(got.rgbRed, wasDark ? 0 : 255) << x << "," << y;
                }
        }
    }
}

}  // namespace
}  // namespace pixalto
