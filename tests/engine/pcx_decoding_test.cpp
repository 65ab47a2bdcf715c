// PCX decoding checked against other decoders and against the colours the
// format's versions name: header palettes, missing palettes, and picture
// windows that do not start at 0,0.
#include <FreeImage.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/pcx/pcx_loader.h"
#include "tests/engine/pcx_pixels.h"
#include "tests/engine/pcx_samples.h"
#include "tests/engine/support/engine_fixture.h"
#include "tests/support/test_support.h"

namespace pixalto {
namespace {

std::string rgbText(uint8_t r, uint8_t g, uint8_t b) { return {char(r), char(g), char(b)}; }

// Shared files that have no reference picture, compared with GraphicsMagick
// and netpbm, which agree on them.
TEST(PcxDecoding, SharedFilesWithoutReferenceMatchTwoOtherDecoders) {
    PIXALTO_REQUIRE_SHARED_FIXTURES();
    // pil184: a window that does not start at 0,0; odd_stride: an odd number
    // of bytes per line.
    for (const char* name : {"pillow_pil184", "pillow_odd_stride"}) {
        const std::string path = test::sharedFixtures() + "/" + name + ".pcx";
        const Bitmap bitmap = loadPcx(path);
        ASSERT_TRUE(bitmap) << name;
        const std::string ours = test::rgbOf(bitmap);
        EXPECT_TRUE(ours == test::imageMagickRgb(path, true)) << name;
        EXPECT_TRUE(ours == test::netpbmPcxRgb(path)) << name;
    }
}

TEST(PcxDecoding, TheMalformedSharedFileIsRefused) {
    PIXALTO_REQUIRE_SHARED_FIXTURES();
    EXPECT_FALSE(loadPcx(test::sharedFixtures() + "/pillow_ossfuzz_malformed.pcx"));
}

// Runs may go on from one scan line into the next; some programs write them
// so. The picture must come out as the one written line by line.
TEST(PcxDecoding, RunsThatCrossLineEndsDecodeAsTheLinesTheyHold) {
    struct Kind {
        uint8_t bits, planes;
    };
    for (const Kind k : {Kind{1, 1}, Kind{1, 4}, Kind{8, 1}, Kind{8, 3}}) {
        const std::string kind = std::to_string(k.bits) + "x" + std::to_string(k.planes);
        // Solid stretches make long runs that go over line ends.
        test::PcxPicture p = test::patternPicture(37, 9, k.bits, k.planes);
        for (size_t i = 0; i < p.pixels.size(); ++i)
            if ((i / 50) % 2 == 0) p.pixels[i] = p.pixels[0];
        const std::string perLine = test::encodePcx(p);
        p.runsAcrossLines = true;
        const std::string across = test::encodePcx(p);
        ASSERT_LT(across.size(), perLine.size()) << kind << ": no run crosses a line end";
        const Bitmap a = loadPcxFromMemory(perLine);
        const Bitmap b = loadPcxFromMemory(across);
        ASSERT_TRUE(a && b) << kind;
        EXPECT_TRUE(test::rgbOf(a) == test::rgbOf(b)) << kind;
        // netpbm decodes every kind as written, one-bit pictures in the
        // header's colours as we do when the header says it holds colours.
        const test::TempDir dir;
        test::writeFile(dir / "across.pcx", across);
        EXPECT_TRUE(test::rgbOf(b) == test::netpbmPcxRgb((dir / "across.pcx").string())) << kind;
    }
}

// The sixteen colours of the standard display adapter, which pictures
// without a palette of their own are drawn in.
const std::array<std::string, 16> kStandardColours = {
    rgbText(0x00, 0x00, 0x00), rgbText(0x00, 0x00, 0xAA), rgbText(0x00, 0xAA, 0x00), rgbText(0x00, 0xAA, 0xAA),
    rgbText(0xAA, 0x00, 0x00), rgbText(0xAA, 0x00, 0xAA), rgbText(0xAA, 0x55, 0x00), rgbText(0xAA, 0xAA, 0xAA),
    rgbText(0x55, 0x55, 0x55), rgbText(0x55, 0x55, 0xFF), rgbText(0x55, 0xFF, 0x55), rgbText(0x55, 0xFF, 0xFF),
    rgbText(0xFF, 0x55, 0x55), rgbText(0xFF, 0x55, 0xFF), rgbText(0xFF, 0xFF, 0x55), rgbText(0xFF, 0xFF, 0xFF),
};

// Sixteen pixels, one of each index, in four planes of one bit.
test::PcxPicture everyIndex(uint8_t version, bool withPalette) {
    test::PcxPicture p;
    p.width = 16;
    p.height = 1;
    p.bitsPerPixel = 1;
    p.planes = 4;
    p.version = version;
    for (uint32_t i = 0; i < 16; ++i) p.pixels.push_back(i);
    if (withPalette)
        for (unsigned i = 0; i < 48; ++i) p.header[i] = static_cast<uint8_t>(200 - i * 3);
    return p;
}

TEST(PcxDecoding, EveryVersionTakesTheHeaderPaletteOrTheStandardColours) {
    struct Case {
        uint8_t version;
        bool withPalette;
        bool standard;  // drawn in the standard colours
    };
    const Case cases[] = {
        {0, false, true}, {2, false, true}, {3, false, true}, {4, false, true}, {5, false, true},
        {2, true, false}, {4, true, false}, {5, true, false},
        {3, true, true},  // this version has no palette: its header bytes mean nothing
    };
    for (const Case& c : cases) {
        const test::PcxPicture p = everyIndex(c.version, c.withPalette);
        const Bitmap bitmap = loadPcxFromMemory(test::encodePcx(p));
        ASSERT_TRUE(bitmap) << int(c.version);
        const std::string rgb = test::rgbOf(bitmap);
        ASSERT_EQ(rgb.size(), 48u);
        for (unsigned i = 0; i < 16; ++i) {
            const std::string want = c.standard ? kStandardColours[i]
                                                : rgbText(p.header[i * 3], p.header[i * 3 + 1], p.header[i * 3 + 2]);
            EXPECT_EQ(rgb.substr(i * 3, 3), want) << "version " << int(c.version) << " index " << i;
        }
    }
}

}  // namespace
}  // namespace pixalto

namespace pixalto {
namespace {

// Whoever follows a picture of direct colours while it is decoded is told of
// its finished rows in order up to the last, with the picture that is then
// returned; a picture whose colours come after its rows is not followed; and
// when the data ends too early the follower is told the picture is dropped.
TEST(PcxDecoding, FinishedRowsAreToldAsTheyAreDecoded) {
    struct FollowCase {
        const char* what;
        uint8_t planes;
        unsigned height;
        bool cut;
        bool told;
    };
    const FollowCase cases[] = {
        {"24 bits, rows in several blocks", 3, 150, false, true},
        {"32 bits, one block", 4, 20, false, true},
        {"8 bits with a colour table", 1, 150, false, false},
        {"24 bits, cut short", 3, 150, true, true},
    };
    for (const FollowCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string file = test::encodePcx(test::patternPicture(70, c.height, 8, c.planes));
        if (c.cut) file.resize(file.size() * 2 / 3);
        std::vector<std::pair<FIBITMAP*, uint32_t>> told;
        PcxFault fault = PcxFault::None;
        const Bitmap bitmap = loadPcxFromMemory(file, &fault, [&](FIBITMAP* picture, uint32_t rows) {
            told.emplace_back(picture, rows);
        });
        EXPECT_EQ(static_cast<bool>(bitmap), !c.cut);
        if (!c.told) {
            EXPECT_TRUE(told.empty());
            continue;
        }
        ASSERT_GE(told.size(), c.height > 64 ? 2u : 1u);
        for (size_t i = 1; i < told.size(); ++i) {
            if (c.cut && i + 1 == told.size()) break;
            EXPECT_GT(told[i].second, told[i - 1].second);
            EXPECT_EQ(told[i].first, told[0].first);
        }
        if (c.cut) {
            EXPECT_EQ(fault, PcxFault::Truncated);
            EXPECT_EQ(told.back().first, nullptr) << "not told that the picture is dropped";
            EXPECT_LT(told[told.size() - 2].second, c.height);
        } else {
            EXPECT_EQ(told.back().first, bitmap.get());
            EXPECT_EQ(told.back().second, c.height);
        }
    }
}

}  // namespace
}  // namespace pixalto
