// The own XPM writer: every picture comes back from another decoder exactly
// as written, whatever its number of colours, and pictures saved at the same
// time on several threads are the same files as saved one by one.
#include <FreeImage.h>

#include <cstdint>
#include <fstream>
#include <set>
#include <thread>
#include <vector>

#include "engine/formats/xpm/xpm_writer.h"
#include "tests/engine/picture_test_helpers.h"
#include "tests/engine/support/engine_fixture.h"

namespace pixalto::test {
namespace {

// Colour k of a picture of many colours: k times an odd number, modulo 2^24,
// differs for every k below 2^24 and scatters the colours over the cube.
uint32_t colourNumber(uint32_t k) { return (k * 2654435761u) & 0xFFFFFF; }

// A 24-bit picture whose pixels, in rows from the top, take the colours 0 to
// colours - 1 in turn; filled row by row, so every colour is used.
Bitmap pictureOfColours(unsigned width, unsigned height, uint32_t colours) {
    Bitmap bitmap(FreeImage_Allocate(static_cast<int>(width), static_cast<int>(height), 24, FI_RGBA_RED_MASK,
                                     FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK));
    uint32_t k = 0;
    for (unsigned y = 0; y < height; ++y) {
        BYTE* p = FreeImage_GetScanLine(bitmap.get(), static_cast<int>(height - 1 - y));
        for (unsigned x = 0; x < width; ++x, p += 3, k = (k + 1) % colours) {
            const uint32_t c = colourNumber(k);
            p[FI_RGBA_RED] = static_cast<BYTE>(c >> 16);
            p[FI_RGBA_GREEN] = static_cast<BYTE>(c >> 8);
            p[FI_RGBA_BLUE] = static_cast<BYTE>(c);
        }
    }
    return bitmap;
}

// The picture's pixels as 8-bit RGB, top row first, read through FreeImage.
std::string rgbOf(FIBITMAP* dib) {
    std::string rgb;
    for (unsigned y = FreeImage_GetHeight(dib); y-- > 0;)
        for (unsigned x = 0; x < FreeImage_GetWidth(dib); ++x) {
            RGBQUAD quad{};
            if (FreeImage_GetBPP(dib) <= 8) {
                BYTE index = 0;
                FreeImage_GetPixelIndex(dib, x, y, &index);
                quad = FreeImage_GetPalette(dib)[index];
            } else {
                FreeImage_GetPixelColor(dib, x, y, &quad);
            }
            rgb += {static_cast<char>(quad.rgbRed), static_cast<char>(quad.rgbGreen), static_cast<char>(quad.rgbBlue)};
        }
    return rgb;
}

std::string writeToFile(FIBITMAP* dib, const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return {};
    const bool ok = writeXpm(dib, file);
    std::fclose(file);
    if (!ok) return {};
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string valuesLine(const std::string& xpm) {
    const size_t comment = xpm.find("chars-per-pixel */\n\"");
    if (comment == std::string::npos) return {};
    const size_t start = comment + 20;
    return xpm.substr(start, xpm.find('"', start) - start);
}

struct ColourCase {
    unsigned width, height;
    uint32_t colours;
    int charsPerPixel;
};

class XpmColours : public ::testing::TestWithParam<ColourCase> {};

TEST_P(XpmColours, DecodesToThePictureWrittenWithTheFewestCharactersPerPixel) {
    const ColourCase c = GetParam();
    TempDir dir;
    const Bitmap picture = pictureOfColours(c.width, c.height, c.colours);
    const std::string path = (dir / "picture.xpm").string();
    const std::string xpm = writeToFile(picture.get(), path);
    ASSERT_FALSE(xpm.empty());
    EXPECT_EQ(valuesLine(xpm), std::to_string(c.width) + " " + std::to_string(c.height) + " " +
                                   std::to_string(c.colours) + " " + std::to_string(c.charsPerPixel));
    EXPECT_TRUE(imageMagickRgb(path) == rgbOf(picture.get())) << c.colours << " colours";
    // No row or colour line holds what a C reader takes for a comment, an
    // escape or a trigraph.
    std::string body = xpm.substr(xpm.find("chars-per-pixel */\n") + 19);
    const size_t pixelsComment = body.find("/* pixels */\n");
    ASSERT_NE(pixelsComment, std::string::npos);
    body.erase(pixelsComment, 13);
    for (const char* bad : {"/*", "*/", "\\", "??"}) EXPECT_EQ(body.find(bad), std::string::npos) << bad;
}

INSTANTIATE_TEST_SUITE_P(
    Counts, XpmColours,
    ::testing::Values(ColourCase{5, 3, 2, 1}, ColourCase{10, 9, 89, 1}, ColourCase{10, 9, 90, 2},
                      ColourCase{97, 61, 200, 2}, ColourCase{89, 89, 7921, 2}, ColourCase{89, 90, 7922, 3},
                      ColourCase{92, 92, 8464, 3}, ColourCase{200, 120, 24000, 3}),
    [](const auto& info) { return std::to_string(info.param.colours) + "colours"; });

TEST(XpmNames, AreDistinctAndLongEnoughAtEachWidth) {
    EXPECT_EQ(xpmCharsPerPixel(1), 1);
    EXPECT_EQ(xpmCharsPerPixel(704969), 3);
    EXPECT_EQ(xpmCharsPerPixel(704970), 4);
    EXPECT_EQ(xpmCharsPerPixel(uint64_t{1} << 24), 4);  // every 24-bit colour
    std::set<std::string> names;
    for (uint64_t n = 0; n < 7921; ++n) {
        const std::string name = xpmColourName(n, 2);
        ASSERT_EQ(name.size(), 2u);
        EXPECT_EQ(name.find_first_of(" \"\\/*?"), std::string::npos) << name;
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 7921u);
    EXPECT_NE(xpmColourName(704968, 3), xpmColourName(0, 3));
}

// Palette pictures are written by the colours of their palette; two entries
// of one colour give one colour of the file.
TEST(XpmPalette, PicturesOfEightBitsAndFewerComeBackExactly) {
    TempDir dir;
    for (const unsigned bpp : {1u, 4u, 8u}) {
        SCOPED_TRACE(bpp);
        Bitmap picture(FreeImage_Allocate(23, 7, static_cast<int>(bpp)));
        RGBQUAD* palette = FreeImage_GetPalette(picture.get());
        const unsigned entries = 1u << bpp;
        for (unsigned i = 0; i < entries; ++i)
            palette[i] = {static_cast<BYTE>(i * 7), static_cast<BYTE>(255 - i), static_cast<BYTE>(i % 2 ? 9 : i), 0};
        if (entries > 2) palette[entries - 1] = palette[0];
        std::set<uint32_t> coloursUsed;
        for (unsigned y = 0; y < 7; ++y)
            for (unsigned x = 0; x < 23; ++x) {
                BYTE index = static_cast<BYTE>((x * 5 + y * 3) % entries);
                FreeImage_SetPixelIndex(picture.get(), x, y, &index);
                const RGBQUAD& q = palette[index];
                coloursUsed.insert(uint32_t{q.rgbRed} << 16 | uint32_t{q.rgbGreen} << 8 | q.rgbBlue);
            }
        const std::string path = (dir / ("palette" + std::to_string(bpp) + ".xpm")).string();
        const std::string xpm = writeToFile(picture.get(), path);
        ASSERT_FALSE(xpm.empty());
        const size_t colours = coloursUsed.size();
        EXPECT_EQ(valuesLine(xpm), "23 7 " + std::to_string(colours) + (colours <= 89 ? " 1" : " 2"));
        EXPECT_TRUE(imageMagickRgb(path) == rgbOf(picture.get()));
    }
}

// Saves on several threads at once give the bytes of saves one by one.
TEST(XpmThreads, SavesAtTheSameTimeAreTheFilesOfSavesOneByOne) {
    TempDir dir;
    constexpr int kThreads = 4;
    std::vector<Bitmap> pictures;
    std::vector<std::string> alone;
    for (int t = 0; t < kThreads; ++t) {
        pictures.push_back(pictureOfColours(120, 80, 300u + 2000u * static_cast<unsigned>(t)));
        alone.push_back(writeToFile(pictures.back().get(), (dir / ("alone" + std::to_string(t))).string()));
        ASSERT_FALSE(alone.back().empty());
    }
    std::vector<std::vector<std::string>> together(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 5; ++round)
                together[t].push_back(writeToFile(
                    pictures[t].get(), (dir / ("t" + std::to_string(t) + "_" + std::to_string(round))).string()));
        });
    for (auto& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t)
        for (const std::string& bytes : together[t]) EXPECT_TRUE(bytes == alone[t]) << "thread " << t;
}

}  // namespace
}  // namespace pixalto::test
