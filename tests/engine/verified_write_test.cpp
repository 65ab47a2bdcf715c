// Verified outputs: every lossless format and depth reads back as written
// (JPEG XR through jxrlib's decoder, its float channels within the rounding
// of their coding); a writer that changes one pixel is caught and its file
// never published; a palette written in another order but with the same
// colours passes.
#include <FreeImage.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/formats/output_format.h"
#include "engine/run/pipeline.h"
#include "tests/engine/support/engine_fixture.h"

namespace fs = std::filesystem;

namespace pixalto::test {
namespace {

// The real writer of the format under test, for the planted writers below
// (a descriptor's writer is a plain function).
const OutputFormatDescriptor* realFormat = nullptr;

// Changes the top-left pixel: another palette entry of another colour, one
// bit of its first channel, or 2^-11 more of a float channel (finer than an
// 8-bit step, coarser than JPEG XR's float coding rounds a value up to 1).
void changeOnePixel(FIBITMAP* dib) {
    const unsigned top = FreeImage_GetHeight(dib) - 1;
    const FREE_IMAGE_TYPE type = FreeImage_GetImageType(dib);
    if (type == FIT_FLOAT || type == FIT_RGBF || type == FIT_RGBAF) {
        reinterpret_cast<float*>(FreeImage_GetScanLine(dib, static_cast<int>(top)))[0] += 1.0f / 2048;
        return;
    }
    if (FreeImage_GetImageType(dib) == FIT_BITMAP && FreeImage_GetBPP(dib) <= 8) {
        BYTE index = 0;
        FreeImage_GetPixelIndex(dib, 0, top, &index);
        const RGBQUAD* palette = FreeImage_GetPalette(dib);
        const auto colour = [&](unsigned i) {
            return (palette[i].rgbRed << 16) | (palette[i].rgbGreen << 8) | palette[i].rgbBlue;
        };
        for (unsigned i = 0; i < FreeImage_GetColorsUsed(dib); ++i)
            if (colour(i) != colour(index)) {
                BYTE other = static_cast<BYTE>(i);
                FreeImage_SetPixelIndex(dib, 0, top, &other);
                return;
            }
        ADD_FAILURE() << "a palette of one colour";
        return;
    }
    FreeImage_GetScanLine(dib, static_cast<int>(top))[0] ^= 0x08;
}

// A writer that hands the real one a copy with one pixel changed.
bool writeOnePixelChanged(Bitmap bitmap, const WriteJob& job) {
    Bitmap copy(FreeImage_Clone(bitmap.get()));
    changeOnePixel(copy.get());
    return realFormat->write(std::move(copy), job);
}

// A writer that hands the real one a copy whose palette is in reverse
// order, each pixel's index following its colour.
bool writeReversedPalette(Bitmap bitmap, const WriteJob& job) {
    Bitmap copy(FreeImage_Clone(bitmap.get()));
    FIBITMAP* dib = copy.get();
    const unsigned entries = FreeImage_GetColorsUsed(dib);
    RGBQUAD* palette = FreeImage_GetPalette(dib);
    for (unsigned i = 0; i < entries / 2; ++i) std::swap(palette[i], palette[entries - 1 - i]);
    for (unsigned y = 0; y < copy.height(); ++y)
        for (unsigned x = 0; x < copy.width(); ++x) {
            BYTE index = 0;
            FreeImage_GetPixelIndex(dib, x, y, &index);
            index = static_cast<BYTE>(entries - 1 - index);
            FreeImage_SetPixelIndex(dib, x, y, &index);
        }
    return realFormat->write(std::move(copy), job);
}

class VerifiedWrite : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        settings_.verifyOutputs = 1;
        input_ = writeInput("grid.pcx", encodePcx(pictureOfDepth(24, 13, 7)));
    }
    // Converts the input with the plan's writer replaced by `write`.
    ConvertOutcome convertWith(bool (*write)(Bitmap, const WriteJob&)) {
        RunPlan planned = *plan();
        realFormat = planned.format;
        OutputFormatDescriptor planted = *planned.format;
        planted.write = write;
        planned.format = &planted;
        return convertFile(planned, {input_, ""}, sequence_, names_);
    }
    std::string input_;
};

// The lossless formats with a reader to check them.
std::vector<const OutputFormatDescriptor*> losslessFormats() {
    ConversionSettings settings;
    applyDefaults(settings, true);
    std::vector<const OutputFormatDescriptor*> formats;
    for (const OutputFormatDescriptor* f : outputFormats())
        if ((!f->lossy || !f->lossy(settings)) && f->readBack != Readback::None) formats.push_back(f);
    return formats;
}

// JPEG XR's float channels come back rounded: such outputs are measured.
bool roundedAt(const OutputFormatDescriptor& f, int depth) { return f.readBack == Readback::JxrLib && depth == 96; }

TEST_F(VerifiedWrite, EveryLosslessFormatReadsBackAtEveryDepth) {
    const std::vector<const OutputFormatDescriptor*> formats = losslessFormats();
    ASSERT_GE(formats.size(), 16u);
    for (const OutputFormatDescriptor* f : formats)
        for (const int depth : f->depths) {
            chooseFormat(f->extension, depth);
            const bool converted = convert(input_);
            EXPECT_TRUE(converted) << f->extension << " " << depth << ": " << outcome_.reason;
            EXPECT_EQ(outcome_.verification.status,
                      roundedAt(*f, depth) ? VerifyStatus::Measured : VerifyStatus::Identical)
                << f->extension << " " << depth;
            // 8-bit channels as floats, rounded to 13 bits of mantissa: far
            // finer than an 8-bit step (48 dB).
            if (roundedAt(*f, depth)) {
                EXPECT_GT(outcome_.verification.psnr, 90.0);
            }
        }
}

TEST_F(VerifiedWrite, LossyFormatsAreMeasured) {
    // The test picture changes colour from pixel to pixel: block coders
    // (JNG's JPEG, DDS's DXT) lose most on it.
    for (const char* extension : {"jpg", "jng", "dds", "exr", "hdr"}) {
        chooseFormat(extension);
        ASSERT_TRUE(convert(input_)) << extension << ": " << outcome_.reason;
        EXPECT_EQ(outcome_.verification.status, VerifyStatus::Measured) << extension;
        EXPECT_GT(outcome_.verification.psnr, 10.0) << extension;
        EXPECT_LE(outcome_.verification.psnr, kIdenticalPsnr) << extension;
    }
    settings_.webpQuality = 75;
    chooseFormat("webp");
    ASSERT_TRUE(convert(input_)) << outcome_.reason;
    EXPECT_EQ(outcome_.verification.status, VerifyStatus::Measured);
    EXPECT_LT(outcome_.verification.psnr, kIdenticalPsnr);
    // JPEG 2000 of a picture large enough for FreeImage's writer, which
    // compresses at a rate: measured, not failed for its changed pixels.
    const std::string larger = writeInput("larger.pcx", encodePcx(pictureOfDepth(24, 48, 40)));
    for (const char* extension : {"j2k", "jp2"}) {
        chooseFormat(extension);
        ASSERT_TRUE(convert(larger)) << extension << ": " << outcome_.reason;
        EXPECT_EQ(outcome_.verification.status, VerifyStatus::Measured) << extension;
    }
}

TEST_F(VerifiedWrite, OnePixelChangedFailsEveryLosslessFormatAndKeepsTheOlderOutput) {
    for (const OutputFormatDescriptor* f : losslessFormats()) {
        chooseFormat(f->extension, f->depths.front());
        const std::string older = outputFolder_ + "grid." + f->extension;
        writeFile(older, "older output");
        const ConvertOutcome outcome = convertWith(writeOnePixelChanged);
        EXPECT_FALSE(outcome.converted) << f->extension;
        EXPECT_EQ(outcome.verification.status, VerifyStatus::Failed) << f->extension;
        EXPECT_EQ(outcome.reason, "verification failed: 1 of 91 pixels differ, the first at (0,0)") << f->extension;
        EXPECT_EQ(readFile(older), "older output") << f->extension;
        EXPECT_EQ(std::distance(fs::directory_iterator(outputFolder_), {}), 1) << f->extension;
        fs::remove(older);
    }
}

// JPEG XR, read back by jxrlib's own decoder, at every depth: grey, 5-6-5
// and 8-bit colour, alpha, 16-bit and float channels.
TEST_F(VerifiedWrite, OnePixelChangedFailsJpegXrAtEveryDepth) {
    const OutputFormatDescriptor& jxr = *outputFormatFor("jxr");
    for (const int depth : jxr.depths) {
        chooseFormat("jxr", depth);
        const ConvertOutcome outcome = convertWith(writeOnePixelChanged);
        EXPECT_FALSE(outcome.converted) << depth;
        EXPECT_EQ(outcome.reason, "verification failed: 1 of 91 pixels differ, the first at (0,0)") << depth;
        EXPECT_EQ(std::distance(fs::directory_iterator(outputFolder_), {}), 0) << depth;
    }
}

// A float far below the step of JPEG XR's float coding, which jxrlib alone
// would turn into a visible value (its conversion fails below about 2^-35).
bool writeTinyFloat(Bitmap bitmap, const WriteJob& job) {
    Bitmap copy(FreeImage_Clone(bitmap.get()));
    reinterpret_cast<float*>(FreeImage_GetScanLine(copy.get(), static_cast<int>(copy.height()) - 1))[0] = 1e-12f;
    return realFormat->write(std::move(copy), job);
}

TEST_F(VerifiedWrite, ATinyFloatComesBackFromJpegXrAsTheZeroItRoundsTo) {
    chooseFormat("jxr", 96);
    const ConvertOutcome outcome = convertWith(writeTinyFloat);
    EXPECT_TRUE(outcome.converted) << outcome.reason;
    EXPECT_EQ(outcome.verification.status, VerifyStatus::Measured);
}

TEST_F(VerifiedWrite, AFormatWithoutReaderIsPublishedUnchecked) {
    chooseFormat("png", 24);
    RunPlan planned = *plan();
    OutputFormatDescriptor unread = *planned.format;
    unread.readBack = Readback::None;
    planned.format = &unread;
    outcome_ = convertFile(planned, {input_, ""}, sequence_, names_);
    ASSERT_TRUE(outcome_.converted) << outcome_.reason;
    EXPECT_EQ(outcome_.verification.status, VerifyStatus::Unchecked);
    EXPECT_TRUE(fs::exists(outcome_.outputPath));
}

TEST_F(VerifiedWrite, OnePixelChangedIsPublishedWithoutVerification) {
    settings_.verifyOutputs = 0;
    chooseFormat("png", 24);
    const ConvertOutcome outcome = convertWith(writeOnePixelChanged);
    EXPECT_TRUE(outcome.converted);
    EXPECT_EQ(outcome.verification.status, VerifyStatus::NotRun);
    EXPECT_TRUE(fs::exists(outcome.outputPath));
}

TEST_F(VerifiedWrite, AReorderedPaletteOfTheSameColoursPasses) {
    for (const char* extension : {"png", "bmp", "gif", "tga", "tiff"}) {
        chooseFormat(extension, 8);
        const ConvertOutcome outcome = convertWith(writeReversedPalette);
        EXPECT_TRUE(outcome.converted) << extension << ": " << outcome.reason;
        EXPECT_EQ(outcome.verification.status, VerifyStatus::Identical) << extension;
    }
}

}  // namespace
}  // namespace pixalto::test
