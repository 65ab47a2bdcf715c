// How one file ended, as a value: what it became, or the reason the user
// reads when it was not converted.
#include <filesystem>

#include "engine/run/pipeline.h"
#include "tests/engine/support/engine_fixture.h"

namespace fs = std::filesystem;

namespace pixalto::test {
namespace {

class PipelineOutcome : public EngineTest {
protected:
    ConvertOutcome outcomeOf(const std::string& input) {
        return convertFile(*plan(), {input, ""}, sequence_, names_);
    }
    std::string picture() { return writeInput("pic.pcx", encodePcx(pictureOfDepth(24, 300, 200))); }
};

TEST_F(PipelineOutcome, AConvertedFileHasNoReason) {
    const ConvertOutcome outcome = outcomeOf(picture());
    EXPECT_TRUE(outcome.converted);
    EXPECT_EQ(outcome.reason, "");
}

TEST_F(PipelineOutcome, TellsWhatTheFileBecame) {
    settings_.doImageResize = 1;
    settings_.imageWidth = 150;
    settings_.imageHeight = 50;
    chooseFormat("bmp", 8);
    const ConvertOutcome outcome = outcomeOf(picture());
    ASSERT_TRUE(outcome.converted) << outcome.reason;
    EXPECT_EQ(outcome.outputPath, outputFolder_ + "pic.bmp");
    EXPECT_EQ(outcome.sourceDepth, 24);
    EXPECT_EQ(outcome.writtenDepth, 8);
    EXPECT_EQ(outcome.width, 150);
    EXPECT_EQ(outcome.height, 50);
    EXPECT_GE(outcome.millis, 0);
    const DecodedSize written = imageMagickSize(outcome.outputPath);
    EXPECT_EQ(written.width, 150);
    EXPECT_EQ(written.height, 50);

    // A file that fails after its picture was read keeps what was found out.
    chooseFormat("png", 7);
    const ConvertOutcome failed = outcomeOf(picture());
    EXPECT_FALSE(failed.converted);
    EXPECT_EQ(failed.reason, "cannot convert the bit depth");
    EXPECT_EQ(failed.sourceDepth, 24);
    EXPECT_EQ(failed.writtenDepth, 7);
    EXPECT_EQ(failed.outputPath, "");
}

TEST_F(PipelineOutcome, InputsThatGiveNoPictureSayWhy) {
    const std::pair<std::string, std::string> cases[] = {
        {inputFolder_ + "gone.pcx", "cannot read the file: No such file or directory"},
        {writeInput("empty.pcx", ""), "empty file"},
        {inputFolder_, "is a folder"},
    };
    for (const auto& [input, reason] : cases) {
        const ConvertOutcome outcome = outcomeOf(input);
        EXPECT_FALSE(outcome.converted) << input;
        EXPECT_EQ(outcome.reason, reason) << input;
    }
    // What the loader finds wrong with a file that is not a picture.
    const ConvertOutcome text = outcomeOf(writeInput("text.pcx", "hello, this is not a PCX file\n"));
    EXPECT_FALSE(text.converted);
    EXPECT_FALSE(text.reason.empty());
    EXPECT_EQ(text.reason.find("cannot write"), std::string::npos) << text.reason;
}

TEST_F(PipelineOutcome, OutputsThatCannotBeWrittenNameTheOutputAndTheSystemsReason) {
    const std::string input = picture();
    // A file where the output folder should be.
    writeFile(outputFolder_ + "taken", "a file");
    request_.outputFolder = outputFolder_ + "taken/";
    EXPECT_EQ(outcomeOf(input).reason, "cannot write " + outputFolder_ + "taken/pic.png: Not a directory");
    // An output folder removed before the file's turn.
    request_.outputFolder = outputFolder_ + "removed/";
    EXPECT_EQ(outcomeOf(input).reason,
              "cannot write " + outputFolder_ + "removed/pic.png: No such file or directory");
    // A folder with the output's name.
    request_.outputFolder = outputFolder_;
    fs::create_directory(outputFolder_ + "pic.png");
    EXPECT_EQ(outcomeOf(input).reason, "cannot write " + outputFolder_ + "pic.png: Is a directory");
    fs::remove(outputFolder_ + "pic.png");
}

TEST_F(PipelineOutcome, AFullDiskIsTheReasonOfEveryWriter) {
    // A limit on file size makes writes past it fail as a full disk does.
    const std::string input = picture();
    for (const char* ext : {"bmp", "png", "tiff", "pcx", "dds"}) {
        chooseFormat(ext);
        settings_.bmpColorTable = 0;
        ConvertOutcome outcome;
        withFileSizeLimit(4096, [&] { outcome = outcomeOf(input); });
        EXPECT_FALSE(outcome.converted) << ext;
        EXPECT_EQ(outcome.reason, "cannot write " + outputFolder_ + "pic." + ext + ": File too large") << ext;
    }
}

}  // namespace
}  // namespace pixalto::test
