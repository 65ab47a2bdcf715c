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
