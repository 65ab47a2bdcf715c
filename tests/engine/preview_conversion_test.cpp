// A conversion into memory gives the bytes a run writes, in every output
// format, with the run's steps (a text watermark among them); it writes nothing, and its bytes read back
// as the finished picture.
#include <filesystem>
#include <string>

#include "engine/formats/output_format.h"
#include "engine/run/preview_conversion.h"
#include "tests/engine/support/engine_fixture.h"

namespace pixalto::test {
namespace {

struct MemoryCase {
    std::string extension;
    int bitDepth = 0;      // 0: automatic
    int sourceDepth = 24;  // of the PCX picture
    bool steps = false;    // resize, flip, colour correction, a frame and a text mark on the way
};

std::vector<MemoryCase> memoryCases() {
    std::vector<MemoryCase> cases;
    for (const std::string& extension : outputExtensions()) cases.push_back({extension});
    cases.push_back({"jpg", 0, 24, true});
    cases.push_back({"jpg", 0, 8, false});
    cases.push_back({"gif", 8, 24, true});  // quantised to a palette
    cases.push_back({"pcx", 0, 8, true});
    cases.push_back({"dds", 0, 8, true});
    cases.push_back({"png", 4, 4, false});
    cases.push_back({"bmp", 1, 1, false});
    return cases;
}

void PrintTo(const MemoryCase& c, std::ostream* out) { *out << c.extension << " at " << c.bitDepth; }

class MemoryConversionTest : public EngineTest, public ::testing::WithParamInterface<MemoryCase> {
protected:
    void useSteps() {
        settings_.doImageResize = 1;
        settings_.imageWidth = 29;
        settings_.imageHeight = 23;
        settings_.doImageFlipHorizontal = 1;
        settings_.doImageColorCorrection = 1;
        settings_.imageBrightness = 12;
        settings_.doFrame = 1;
        settings_.frameSolidLeft = 3;
        settings_.frameSolidTop = 2;
        settings_.frameSolidLeftColor = "FF8000";
        settings_.frameSolidTopColor = "0000FF";
        settings_.doWatermark = 1;
        settings_.wmText = "%name% %n%";
        settings_.wmFontSize = 9;
    }
};

TEST_P(MemoryConversionTest, BytesAreTheRunsOutput) {
    const MemoryCase& c = GetParam();
    chooseFormat(c.extension, c.bitDepth);
    if (c.steps) useSteps();
    // Icons are square; JPEG-2000 wants 32 pixels each way.
    const unsigned width = 37, height = c.extension == "ico" ? 37 : 33;
    const std::string input = writeInput("picture.pcx", encodePcx(pictureOfDepth(c.sourceDepth, width, height)));

    const MemoryConversion memory = convertIntoMemory(*plan(), {input, ""}, sequence_);
    ASSERT_TRUE(memory.outcome.converted) << memory.outcome.reason;
    EXPECT_TRUE(std::filesystem::is_empty(outputFolder_)) << "the conversion into memory wrote a file";

    ASSERT_TRUE(convert(input)) << outcome_.reason;
    EXPECT_EQ(memory.outcome.outputPath, outcome_.outputPath);
    EXPECT_EQ(memory.outcome.writtenDepth, outcome_.writtenDepth);
    EXPECT_EQ(memory.outcome.width, outcome_.width);
    EXPECT_EQ(memory.outcome.height, outcome_.height);
    const std::string written = readFile(outcome_.outputPath);
    ASSERT_FALSE(written.empty());
    EXPECT_TRUE(std::string(memory.encoded.begin(), memory.encoded.end()) == written)
        << c.extension << ": " << memory.encoded.size() << " bytes in memory, " << written.size() << " written";

    // What is shown is the output read again.
    ASSERT_TRUE(memory.decoded) << c.extension << " bytes not read back";
    EXPECT_EQ(static_cast<int>(memory.decoded.width()), outcome_.width);
    const Bitmap shown = displayablePicture(memory.decoded.then(FreeImage_Clone));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown.bpp(), 32u);
    EXPECT_EQ(static_cast<int>(shown.height()), outcome_.height);
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, MemoryConversionTest, ::testing::ValuesIn(memoryCases()),
                         [](const auto& info) {
                             const MemoryCase& c = info.param;
                             return c.extension + "_" + std::to_string(c.bitDepth) + "_from" +
                                    std::to_string(c.sourceDepth) + (c.steps ? "_steps" : "");
                         });

// JPEG's loss shows in the picture read back: it is not the picture before
// encoding.
TEST_F(MemoryConversionTest, JpegPictureShowsItsLoss) {
    chooseFormat("jpg");
    settings_.jpgQuality = 10;
    const std::string input = writeInput("loss.pcx", encodePcx(pictureOfDepth(24, 40, 40)));
    const MemoryConversion memory = convertIntoMemory(*plan(), {input, ""}, sequence_);
    ASSERT_TRUE(memory.outcome.converted) << memory.outcome.reason;
    const Bitmap shown = displayablePicture(decodeEncodedPicture(memory.encoded, "jpg"));
    chooseFormat("png");
    const MemoryConversion lossless = convertIntoMemory(*plan(), {input, ""}, sequence_);
    const Bitmap exact = displayablePicture(decodeEncodedPicture(lossless.encoded, "png"));
    ASSERT_TRUE(shown);
    ASSERT_TRUE(exact);
    int differing = 0;
    for (unsigned y = 0; y < 40; ++y)
        for (unsigned x = 0; x < 40; ++x) {
            RGBQUAD a{}, b{};
            FreeImage_GetPixelColor(shown.get(), x, y, &a);
            FreeImage_GetPixelColor(exact.get(), x, y, &b);
            differing += a.rgbRed != b.rgbRed || a.rgbGreen != b.rgbGreen || a.rgbBlue != b.rgbBlue;
        }
    EXPECT_GT(differing, 40 * 40 / 10);
}

// A 24-bit picture with detail an encoder cannot drop: many bytes.
PcxPicture noisyPicture(unsigned width, unsigned height) {
    PcxPicture picture = pictureOfDepth(24, width, height);
    uint32_t noise = 7;
    for (uint32_t& pixel : picture.pixels) {
        noise = noise * 1103515245u + 12345u;
        pixel ^= (noise >> 8) & 0x3F3F3F;
    }
    return picture;
}

// A JPEG read while it is written is shown as FreeImage reads the finished
// bytes, pixel for pixel, whatever the writer's settings; the bytes stay the
// run's. The larger pictures span many of the stream's blocks, so the reader
// waits for the writer on the way.
TEST_F(MemoryConversionTest, JpegReadWhileWrittenIsTheFinishedFileRead) {
    struct JpegCase {
        const char* what;
        int chroma;   // 4:4:4, 4:2:2, 4:2:0, 4:1:1
        int saveAs;   // default, baseline, optimized, progressive
        int quality;
        int bitDepth;
        unsigned width, height;
    };
    const JpegCase cases[] = {
        {"4:2:0, odd size", 2, 0, 95, 0, 37, 29},      {"4:4:4", 0, 0, 75, 0, 61, 18},
        {"4:2:2", 1, 1, 50, 0, 45, 33},                {"4:1:1", 3, 0, 90, 0, 70, 9},
        {"grey", 0, 0, 95, 8, 41, 27},                 {"optimized", 2, 2, 95, 0, 52, 40},
        {"progressive", 2, 3, 95, 0, 800, 600},        {"large, 4:2:0", 2, 0, 100, 0, 900, 700},
        {"large, 4:4:4", 0, 1, 100, 0, 700, 500},      {"large grey", 0, 0, 100, 8, 1000, 700},
    };
    for (const JpegCase& c : cases) {
        SCOPED_TRACE(c.what);
        chooseFormat("jpg", c.bitDepth);
        settings_.jpgChroma = c.chroma;
        settings_.jpgSaveAs = c.saveAs;
        settings_.jpgQuality = c.quality;
        const std::string input = writeInput("noisy.pcx", encodePcx(noisyPicture(c.width, c.height)));
        const MemoryConversion read = convertIntoMemory(*plan(), {input, ""}, sequence_);
        ASSERT_TRUE(read.outcome.converted) << read.outcome.reason;

        std::vector<uint8_t> rows;
        size_t stride = 0;
        int asked = 0;
        MemoryConversionUse use;
        use.displayRows = [&](unsigned width, unsigned height) {
            ++asked;
            stride = width * 4 + 12;  // rows wider than the picture
            rows.assign(stride * height, 0);
            return DisplayRows{rows.data(), stride};
        };
        const MemoryConversion shown = convertIntoMemory(*plan(), {input, ""}, sequence_, use);
        ASSERT_TRUE(shown.outcome.converted) << shown.outcome.reason;
        EXPECT_TRUE(shown.displayed);
        EXPECT_FALSE(shown.decoded);
        EXPECT_EQ(asked, 1);
        EXPECT_TRUE(shown.encoded == read.encoded) << "the bytes differ from a conversion without the reading";
        ASSERT_GE(read.encoded.size(), c.width >= 700 ? size_t{1} << 18 : size_t{0}) << "too few bytes to be read in steps";

        const Bitmap expected = displayablePicture(read.decoded.then(FreeImage_Clone));
        ASSERT_TRUE(expected);
        ASSERT_EQ(expected.width(), c.width);
        ASSERT_EQ(rows.size(), stride * c.height);
        int differing = 0;
        for (unsigned y = 0; y < c.height; ++y) {
            const BYTE* want = FreeImage_GetScanLine(expected.get(), static_cast<int>(c.height - 1 - y));
            const uint8_t* got = rows.data() + y * stride;
            for (unsigned x = 0; x < c.width * 4; x += 4)
                differing += want[x + FI_RGBA_BLUE] != got[x] || want[x + FI_RGBA_GREEN] != got[x + 1] ||
                             want[x + FI_RGBA_RED] != got[x + 2] || got[x + 3] != 255;
        }
        EXPECT_EQ(differing, 0) << "pixels other than the finished file's";
    }
}

// Formats other than JPEG, and a reader that is given no rows, leave the
// reading back as it was.
TEST_F(MemoryConversionTest, OnlyAJpegWithRowsIsReadWhileWritten) {
    const std::string input = writeInput("p.pcx", encodePcx(pictureOfDepth(24, 33, 21)));
    for (const char* extension : {"jpg", "tga", "j2k"}) {
        SCOPED_TRACE(extension);
        chooseFormat(extension);
        MemoryConversionUse use;
        use.displayRows = [](unsigned, unsigned) { return DisplayRows{}; };
        const MemoryConversion memory = convertIntoMemory(*plan(), {input, ""}, sequence_, use);
        ASSERT_TRUE(memory.outcome.converted) << memory.outcome.reason;
        EXPECT_FALSE(memory.displayed);
        ASSERT_TRUE(memory.decoded);
        EXPECT_EQ(memory.decoded.width(), 33u);
        EXPECT_FALSE(memory.encoded.empty());
    }
}

// A writer that fails half-way ends the reading beside it, which shows nothing.
TEST_F(MemoryConversionTest, AJpegWriterThatFailsEndsItsReader) {
    chooseFormat("jpg");
    settings_.jpgQuality = 100;
    const std::string input = writeInput("big.pcx", encodePcx(noisyPicture(800, 600)));
    MemoryConversionUse use;
    std::vector<uint8_t> rows;
    use.displayRows = [&rows](unsigned width, unsigned height) {
        rows.assign(size_t{width} * height * 4, 0);
        return DisplayRows{rows.data(), size_t{width} * 4};
    };
    MemoryConversion memory;
    withFileSizeLimit(200000, [&] { memory = convertIntoMemory(*plan(), {input, ""}, sequence_, use); });
    EXPECT_FALSE(memory.outcome.converted);
    EXPECT_EQ(memory.outcome.reason, "cannot encode the picture");
    EXPECT_FALSE(memory.displayed);
    EXPECT_FALSE(rows.empty()) << "the reader did not start before the writer failed";
}

TEST_F(MemoryConversionTest, FailingFileSaysWhyAndWritesNothing) {
    const std::string input = writeInput("empty.pcx", "");
    const MemoryConversion memory = convertIntoMemory(*plan(), {input, ""}, sequence_);
    EXPECT_FALSE(memory.outcome.converted);
    EXPECT_EQ(memory.outcome.reason, "empty file");
    EXPECT_TRUE(memory.encoded.empty());
    EXPECT_FALSE(memory.decoded);
    EXPECT_TRUE(std::filesystem::is_empty(outputFolder_));
}

}  // namespace
}  // namespace pixalto::test
