// PCX files as their writers make them: without run-length coding, 1-bit
// pictures of two colours, 256-colour tables followed by more bytes, files
// cut short, and the files of every writer found on this machine.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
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

// Every kind written without run-length coding reads as the same kind
// written with it, which the loader tests check pixel by pixel.
TEST(PcxWriters, EveryKindReadsWithoutRunLengthCoding) {
    for (const auto& [bits, planes] : test::kPcxKinds) {
        SCOPED_TRACE(std::to_string(bits) + " bits, " + std::to_string(planes) + " planes");
        test::PcxPicture p = test::patternPicture(37, 11, bits, planes);
        const Bitmap coded = loadPcxFromMemory(test::encodePcx(p));
        p.runLength = false;
        const std::string plain = test::encodePcx(p);
        PcxFault fault = PcxFault::Unreadable;
        const Bitmap bitmap = loadPcxFromMemory(plain, &fault);
        ASSERT_TRUE(coded && bitmap);
        EXPECT_EQ(fault, PcxFault::None);
        EXPECT_EQ(bitmap.bpp(), coded.bpp());
        EXPECT_TRUE(test::rgbOf(bitmap) == test::rgbOf(coded));
        // One byte short of the last line is a cut file.
        const size_t trailer = bits == 8 && planes == 1 ? 769 : 0;
        EXPECT_FALSE(loadPcxFromMemory(plain.substr(0, plain.size() - trailer - 1), &fault));
        EXPECT_EQ(fault, PcxFault::Truncated);
    }
}

// The two colours of a 1-bit picture: the header's first two when its
// palette field says colour (1) and they differ, else black and white.
struct MonoCase {
    const char* what;
    uint8_t version;
    uint16_t paletteInfo;
    std::vector<uint8_t> header;
    std::string colours;  // of index 0, then index 1
};

class PcxMonoColours : public ::testing::TestWithParam<MonoCase> {};

TEST_P(PcxMonoColours, FollowTheHeader) {
    const MonoCase& c = GetParam();
    test::PcxPicture p;
    p.width = 11;  // a line of two bytes, the second one partly used
    p.bitsPerPixel = 1;
    p.version = c.version;
    p.paletteInfo = c.paletteInfo;
    std::copy(c.header.begin(), c.header.end(), p.header.begin());
    for (unsigned x = 0; x < p.width; ++x) p.pixels.push_back(x % 3 == 0);
    const Bitmap bitmap = loadPcxFromMemory(test::encodePcx(p));
    ASSERT_TRUE(bitmap);
    const std::string rgb = test::rgbOf(bitmap);
    for (unsigned x = 0; x < p.width; ++x)
        EXPECT_EQ(rgb.substr(x * 3, 3), c.colours.substr(p.pixels[x] * 3, 3)) << c.what << " pixel " << x;
}

const std::string kBlackWhite = rgbText(0, 0, 0) + rgbText(255, 255, 255);

INSTANTIATE_TEST_SUITE_P(
    Headers, PcxMonoColours,
    ::testing::Values(
        MonoCase{"two colours", 5, 1, {107, 15, 226, 10, 200, 30}, rgbText(107, 15, 226) + rgbText(10, 200, 30)},
        MonoCase{"one colour, the second entry unused", 5, 1, {107, 15, 226}, rgbText(107, 15, 226) + rgbText(0, 0, 0)},
        MonoCase{"white then black", 5, 1, {255, 255, 255, 0, 0, 0}, rgbText(255, 255, 255) + rgbText(0, 0, 0)},
        MonoCase{"black then white", 5, 1, {0, 0, 0, 255, 255, 255}, kBlackWhite},
        MonoCase{"an empty table", 5, 1, {}, kBlackWhite},
        MonoCase{"two equal entries", 5, 1, {9, 9, 9, 9, 9, 9}, kBlackWhite},
        MonoCase{"palette field 0, a CGA leftover", 5, 0, {255, 0, 0}, kBlackWhite},
        MonoCase{"palette field 2, grey", 5, 2, {107, 15, 226, 10, 200, 30}, kBlackWhite},
        MonoCase{"the version without a palette", 3, 1, {107, 15, 226, 10, 200, 30}, kBlackWhite},
        MonoCase{"an older version with colours", 2, 1, {1, 2, 3, 4, 5, 6}, rgbText(1, 2, 3) + rgbText(4, 5, 6)}));

// A 256-colour picture whose table is followed, or preceded, by more bytes.
struct TrailerCase {
    const char* what;
    std::string before;  // bytes between the picture data and the table
    std::string after;   // bytes after the table
    bool colours;        // the picture's own colours (else grey levels)
};

class PcxTrailers : public ::testing::TestWithParam<TrailerCase> {};

TEST_P(PcxTrailers, AreFoundWhereTheDataEnds) {
    const TrailerCase& c = GetParam();
    test::PcxPicture p = test::patternPicture(37, 11, 8, 1);
    const std::string plain = test::encodePcx(p);
    const Bitmap wanted = loadPcxFromMemory(plain);
    ASSERT_TRUE(wanted);
    std::string file = plain.substr(0, plain.size() - 769) + c.before + plain.substr(plain.size() - 769) + c.after;
    const Bitmap bitmap = loadPcxFromMemory(file);
    ASSERT_TRUE(bitmap) << c.what;
    EXPECT_EQ(bitmap.bpp(), 8u) << c.what;
    std::string grey;
    for (const uint32_t index : p.pixels) grey += rgbText(uint8_t(index), uint8_t(index), uint8_t(index));
    EXPECT_TRUE(test::rgbOf(bitmap) == (c.colours ? test::rgbOf(wanted) : grey)) << c.what;
}

std::string otherTable() {
    std::string t(1, '\x0C');
    for (int i = 0; i < 768; ++i) t += static_cast<char>(255 - i % 256);
    return t;
}

INSTANTIATE_TEST_SUITE_P(
    Files, PcxTrailers,
    ::testing::Values(TrailerCase{"nothing more", "", "", true},
                      TrailerCase{"zeros", "", std::string(300, '\0'), true},
                      TrailerCase{"a text", "", "written by hand\n", true},
                      TrailerCase{"a second table of other colours", "", otherTable(), true},
                      TrailerCase{"a marker and a cut table", "", std::string(1, '\x0C') + std::string(20, 'x'), true},
                      TrailerCase{"bytes before the table", std::string(5, '\x07'), "", true},
                      TrailerCase{"bytes before and after the table", std::string(5, '\x07'), "x", false}));

// netpbm writes a picture at a negative position (-xpos, -ypos) with window
// corners that are negative as signed numbers.
TEST(PcxWriters, AWindowAtANegativePositionKeepsItsSize) {
    const std::string file = test::encodePcx(test::patternPicture(37, 11, 8, 3));
    std::string moved = file;
    const auto put16 = [&moved](size_t at, int v) {
        moved[at] = static_cast<char>(v & 0xFF);
        moved[at + 1] = static_cast<char>((v >> 8) & 0xFF);
    };
    put16(4, -5);  // x from -5 to 31
    put16(8, 31);
    put16(6, -300);  // y from -300 to -290
    put16(10, -290);
    const Bitmap a = loadPcxFromMemory(file), b = loadPcxFromMemory(moved);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(b.width(), 37u);
    EXPECT_EQ(b.height(), 11u);
    EXPECT_TRUE(test::rgbOf(a) == test::rgbOf(b));
}

TEST(PcxWriters, TheFirstThousandBytesOfAPictureAreTruncated) {
    // So many lines that 1000 bytes could not hold them even at the best
    // compression: the header's own size check sees the cut.
    const std::string file = test::encodePcx(test::patternPicture(400, 100, 8, 3));
    ASSERT_GT(uint64_t{400} * 100 * 3, uint64_t{1000} / 2 * 63);
    PcxFault fault = PcxFault::None;
    EXPECT_FALSE(loadPcxFromMemory(file.substr(0, 1000), &fault));
    EXPECT_EQ(fault, PcxFault::Truncated);
    // A header alone, too.
    EXPECT_FALSE(loadPcxFromMemory(file.substr(0, 128), &fault));
    EXPECT_EQ(fault, PcxFault::Truncated);
}

// ---- Files of the writers found on this machine ----

// The pixels of an 8-bit P6 file, top row first; "" when it is none.
std::string ppmPixels(const std::string& path) {
    const std::string ppm = test::readFile(path);
    int width = 0, height = 0, maxval = 0, used = 0;
    if (std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &width, &height, &maxval, &used) != 3 || maxval != 255 ||
        ppm.size() != static_cast<size_t>(used) + 1 + size_t(width) * height * 3)
        return {};
    return ppm.substr(static_cast<size_t>(used) + 1);
}

struct CorpusFile {
    std::string name, writer, reader;
};

// The script writes every picture with every writer and option, and beside
// each file its decoding by the reader trusted for that writer; each file
// must decode to exactly those pixels.
TEST(PcxCorpus, EveryWritersFilesDecodeAsTheirTrustedReaderDecodesThem) {
    const test::TempDir dir;
    const std::string script = std::string(PIXALTO_SOURCE_DIR) + "/tests/corpus/make_pcx_corpus.sh";
    const std::string folder = (dir / "corpus").string(), errors = (dir / "errors.txt").string();
    const int status = std::system((test::quoted(script) + " " + test::quoted(folder) + " 2>" +
                                    test::quoted(errors)).c_str());
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) GTEST_SKIP() << test::readFile(errors);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << test::readFile(errors);

    std::vector<CorpusFile> files;
    std::istringstream list(test::readFile(folder + "/corpus.tsv"));
    for (std::string line; std::getline(list, line);) {
        std::istringstream fields(line);
        CorpusFile f;
        std::getline(fields, f.name, '\t');
        std::getline(fields, f.writer, '\t');
        std::getline(fields, f.reader);
        files.push_back(f);
    }
    ASSERT_FALSE(files.empty());
    for (const CorpusFile& f : files) {
        SCOPED_TRACE(f.name + ": " + f.writer + ", read by " + f.reader);
        const std::string want = ppmPixels(folder + "/" + f.name + ".ppm");
        PcxFault fault = PcxFault::None;
        const Bitmap bitmap = loadPcx(folder + "/" + f.name + ".pcx", &fault);
        const std::string got = test::rgbOf(bitmap);
        if (want.empty() || got.size() != want.size()) {
            ADD_FAILURE() << "trusted reader's pixels: " << want.size() / 3 << ", ours: " << got.size() / 3
                          << " (fault " << static_cast<int>(fault) << ")";
            continue;
        }
        size_t first = 0;
        while (first < got.size() && got[first] == want[first]) ++first;
        EXPECT_EQ(first, got.size()) << "first difference at pixel " << first / 3 << " of width "
                                     << bitmap.width();
    }
}

}  // namespace
}  // namespace pixalto
