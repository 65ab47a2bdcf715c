// Run-length BMP files: header fields that other readers accept, pad bytes
// set, and pixels that come back unchanged.
#include <cstdint>
#include <fstream>
#include <string>

#include "tests/engine/support/engine_fixture.h"

namespace pixalto::test {
namespace {

uint32_t le32(const std::string& bytes, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
    return v;
}

// The pad bytes after literal runs of odd length, in the order they occur.
std::string literalPads(const std::string& bytes, size_t offset) {
    std::string pads;
    for (size_t p = offset; p + 1 < bytes.size();) {
        const auto count = static_cast<uint8_t>(bytes[p]), code = static_cast<uint8_t>(bytes[p + 1]);
        if (count != 0 || code == 0) p += 2;
        else if (code == 1) break;
        else if (code == 2) p += 4;
        else {
            p += 2 + code;
            if (code % 2 && p < bytes.size()) pads += bytes[p++];
        }
    }
    return pads;
}

class BmpRunLength : public EngineTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BmpRunLength, FileIsReadableEverywhereAndItsPadsAreZero) {
    chooseFormat("bmp", 8);
    settings_.bmpCompression = 1;
    settings_.bmpColorTable = GetParam() ? 1 : 0;
    // Odd widths of a patterned picture give literal runs of odd length.
    const std::string input = writeInput("picture.pcx", encodePcx(pictureOfDepth(8, 37, 23)));
    ASSERT_TRUE(convert(input));
    std::ifstream in(outcome_.outputPath, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    ASSERT_GT(bytes.size(), 54u);
    EXPECT_EQ(le32(bytes, 2), bytes.size()) << "file size field";
    EXPECT_EQ(le32(bytes, 30), 1u) << "compression: RLE8";
    const uint32_t offset = le32(bytes, 10);
    EXPECT_EQ(le32(bytes, 34), bytes.size() - offset) << "image size field";
    const std::string pads = literalPads(bytes, offset);
    EXPECT_FALSE(pads.empty()) << "the picture should hold literal runs of odd length";
    EXPECT_EQ(pads, std::string(pads.size(), '\0'));
    const std::string expected = netpbmPcxRgb(input);
    EXPECT_TRUE(imageMagickRgb(outcome_.outputPath) == expected);
    EXPECT_TRUE(imageMagickRgb(outcome_.outputPath, true) == expected);
}

INSTANTIATE_TEST_SUITE_P(ColourTables, BmpRunLength, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "UsedColoursOnly" : "FullTable"; });

}  // namespace
}  // namespace pixalto::test
