// Colour that the frame or the watermark draws stays in the written file,
// 32-bit outputs keep their alpha channel, and what the picture libraries say
// reaches the user once per file at most.
#include <gtest/gtest.h>

#include <FreeImage.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "engine/bitmap.h"
#include "tests/engine/pcx_samples.h"
#include "tests/support/test_support.h"

namespace pixalto {
namespace {

namespace fs = std::filesystem;
using test::runPixalto;

// Runs the external convert command through the shell, with the path in single quotes so spaces in
// the folder survive; an ASSERT inside a void helper only returns from the helper, so SetUp goes
// on after a failed call.
void makePicture(const fs::path& path, const std::string& arguments) {
    const std::string command = "convert " + arguments + " '" + path.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// Counts lines as getline sees them: an empty text gives 0, and "a\nb" and "a\nb\n" both give 2,
// so a last line without a newline still counts.
size_t lineCount(const std::string& text) {
    std::istringstream in(text);
    size_t lines = 0;
    for (std::string line; std::getline(in, line);) ++lines;
    return lines;
}

// bpp 0 means the file could not be loaded, and the pixel then stays all zero.
struct Written {
    unsigned bpp = 0;
    RGBQUAD pixel{};  // at (10, 1) from the top left
};

// The depth is taken from the file as written, but the pixel is read from a 24-bit copy, because
// FreeImage_GetPixelColor reads only 16-, 24- and 32-bit images, not the palettes of 1- and 8-bit
// ones.
Written readBack(const fs::path& path) {
    const Bitmap bitmap(FreeImage_Load(FreeImage_GetFileType(path.c_str(), 0), path.c_str(), 0));
    if (!bitmap) return {};
    Written written{bitmap.bpp(), {}};
    const Bitmap colour(FreeImage_ConvertTo24Bits(bitmap.get()));
    // FreeImage counts rows from the bottom, so height - 2 is the second row from the top: in a
    // 30-row picture it is row 28, which is row 1 seen from the top left.
    if (colour) FreeImage_GetPixelColor(colour.get(), 10, colour.height() - 2, &written.pixel);
    return written;
}

class ColourOutput : public ::testing::Test {
protected:
    // Builds what every case reads: two PCX pictures from the test helpers and two 12x8 GIF
    // watermarks made by convert.
    void SetUp() override {
        fs::create_directories(dir / "in");
        fs::create_directories(dir / "out");
        // A 1-bit black and white picture and an 8-bit one of grey levels.
        test::PcxPicture bw = test::patternPicture(40, 30, 1, 1);
        bw.header = {};
        std::fill_n(bw.header.begin() + 3, 3, 0xFF);
        test::writeFile(dir / "in" / "bw.pcx", test::encodePcx(bw));
        test::PcxPicture grey = test::patternPicture(40, 30, 8, 1);
        // Each run of three trailer bytes gets one value, i / 3: bytes 0 to 2 hold 0, bytes 3 to 5
        // hold 1, and so on, so every triple is three equal values.
        for (size_t i = 0; i < grey.trailer.size(); ++i) grey.trailer[i] = static_cast<uint8_t>(i / 3);
        test::writeFile(dir / "in" / "grey.pcx", test::encodePcx(grey));
        makePicture(dir / "red.gif", "-size 12x8 xc:red");
        makePicture(dir / "grey.gif", "-size 12x8 xc:gray40");
    }

    // Converts the one input to PNG at the automatic depth.
    Written convert(const std::string& input, std::vector<std::string> options) {
        // Empties the output folder first, so a file left by an earlier case is never read back in
        // place of this one.
        fs::remove_all(dir / "out");
        fs::create_directories(dir / "out");
        std::vector<std::string> args = {
            "-q", "-i", (dir / "in" / input).string(), "-o", (dir / "out").string(), "-c", "png"};
        args.insert(args.end(), options.begin(), options.end());
        const test::RunResult run = runPixalto(args);
        // EXPECT rather than ASSERT: a failed run still reaches readBack, which then reports bpp
        // 0.
        EXPECT_EQ(run.exitCode, 0) << run.err;
        // The output is named after the input's stem, so bw.pcx is read back as bw.png.
        return readBack(dir / "out" / (fs::path(input).stem().string() + ".png"));
    }

    test::TempDir dir;
};

// Colour drawn on a 1-bit or grey picture must lift the automatic depth to 24 bits, while black on
// 1 bit or grey on grey keeps the smaller depth.
TEST_F(ColourOutput, ColourDrawingKeepsColourOnOneBitAndGreyPictures) {
    const std::string redMark = "--wm-image=" + (dir / "red.gif").string();
    const std::string greyMark = "--wm-image=" + (dir / "grey.gif").string();
    const struct {
        const char* what;
        const char* input;
        std::vector<std::string> options;
        unsigned bpp;
        // False only skips the pixel check; it does not require another colour. In the frame
        // cases, (10, 1) lies in the 4-pixel top frame, right of the 4-pixel left one, and a mark
        // at offset 0,0 covers x 0 to 11 and y 0 to 7.
        bool red;  // the pixel at (10, 1), under the frame or the mark
    } cases[] = {
        {"red frame on 1 bit",
         "bw.pcx",
         {"--fr-solid-left=4", "--fr-solid-top=4", "--fr-solid-top-color=FF0000"},
         24,
         true},
        {"red frame on grey",
         "grey.pcx",
         {"--fr-solid-left=4", "--fr-solid-top=4", "--fr-solid-top-color=FF0000"},
         24,
         true},
        {"black frame on 1 bit", "bw.pcx", {"--fr-solid-left=4", "--fr-solid-top=4"}, 1, false},
        {"grey frame on grey", "grey.pcx", {"--fr-solid-top=4", "--fr-solid-top-color=555555"}, 8, false},
        {"red mark on 1 bit",
         "bw.pcx",
         {redMark, "--wm-image-position=topleft", "--wm-image-x-offset=0", "--wm-image-y-offset=0"},
         24,
         true},
        {"grey mark on grey", "grey.pcx", {greyMark, "--wm-image-position=topleft"}, 8, false},
        {"red mark drawn grey on grey", "grey.pcx", {redMark, "--wm-image-greyscale"}, 8, false},
        {"red text on 1 bit", "bw.pcx", {"--wm-text=x", "--wm-font-color=FF0000"}, 24, false},
    };
    for (const auto& c : cases) {
        const Written written = convert(c.input, c.options);
        EXPECT_EQ(written.bpp, c.bpp) << c.what;
        if (c.red) {
            EXPECT_EQ(written.pixel.rgbRed, 255) << c.what;
            EXPECT_EQ(written.pixel.rgbGreen, 0) << c.what;
            EXPECT_EQ(written.pixel.rgbBlue, 0) << c.what;
        }
    }
}

// For each format the 24-bit run must come first, since it stores the colour that the 32-bit pixel
// at the same (3, 3) is compared with.
TEST_F(ColourOutput, ThirtyTwoBitsCarryAlpha) {
    for (const auto& [format, option] : {std::pair{"png", "--png-bpp"}, {"webp", "--webp-bpp"}}) {
        RGBQUAD colour{};  // of the 24-bit file
        for (const int bits : {24, 32}) {
            fs::remove_all(dir / "out");
            fs::create_directories(dir / "out");
            const test::RunResult run =
                runPixalto({"-q", "-i", (dir / "in" / "grey.pcx").string(), "-o", (dir / "out").string(),
                            "-c", format, std::string(option) + "=" + std::to_string(bits)});
            ASSERT_EQ(run.exitCode, 0) << run.err;
            const fs::path written = dir / "out" / (std::string("grey.") + format);
            const Bitmap bitmap(
                FreeImage_Load(FreeImage_GetFileType(written.c_str(), 0), written.c_str(), 0));
            ASSERT_TRUE(bitmap) << format << " " << bits;
            EXPECT_EQ(bitmap.bpp(), static_cast<unsigned>(bits)) << format;
            RGBQUAD pixel{};
            FreeImage_GetPixelColor(bitmap.get(), 3, 3, &pixel);
            if (bits == 24) {
                colour = pixel;
                continue;
            }
            // In a 32-bit pixel rgbReserved holds alpha, and 255 is fully opaque.
            EXPECT_EQ(pixel.rgbReserved, 255) << format << ": opaque where the picture has no alpha";
            EXPECT_EQ(pixel.rgbGreen, colour.rgbGreen) << format;
            EXPECT_EQ(pixel.rgbBlue, colour.rgbBlue) << format;
        }
    }
}

// Both inputs get a TIFF watermark: a quiet run may print at most two stderr lines, one per file.
TEST_F(ColourOutput, TiffWatermarkSaysAtMostOneLinePerFile) {
    makePicture(dir / "mark.tif", "-size 12x8 xc:red");
    const std::vector<std::string> args = {"-i",
                                           (dir / "in").string(),
                                           "-o",
                                           (dir / "out").string(),
                                           "-c",
                                           "png",
                                           "--wm-image=" + (dir / "mark.tif").string()};
    std::vector<std::string> quiet = args;
    quiet.insert(quiet.begin(), "-q");
    const test::RunResult run = runPixalto(quiet);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_LE(lineCount(run.err), 2u) << run.err;
    EXPECT_TRUE(fs::exists(dir / "out" / "bw.png"));
    EXPECT_TRUE(fs::exists(dir / "out" / "grey.png"));

    // The debug output names what the library said, once per file.
    std::vector<std::string> debug = args;
    debug.insert(debug.begin(), "-d");
    const test::RunResult debugRun = runPixalto(debug);
    EXPECT_LE(lineCount(debugRun.err), 2u) << debugRun.err;
    size_t libraryLines = 0;
    std::istringstream out(debugRun.out);
    // rfind at position 0 matches only at the start, so this counts lines that begin with the
    // prefix.
    for (std::string line; std::getline(out, line);) libraryLines += line.rfind("Library messages: ", 0) == 0;
    EXPECT_EQ(libraryLines, 2u) << debugRun.out;
}

}  // namespace
}  // namespace pixalto
