// What a run works out from the settings before its first file.
#include <gtest/gtest.h>

#include "core/format_catalogue.h"
#include "engine/run_preparation.h"

namespace pixalto {
namespace {

TEST(RunPreparation, ValuesComeFromTheChosenFormat) {
    struct Case {
        const char* ext;
        void (*set)(ConversionSettings&);
        int formatId;
        int targetBitDepth;
        int saveFlags;
    };
    const Case cases[] = {
        {"jpg", [](ConversionSettings& s) { s.jpgQuality = 80, s.jpgChroma = 2, s.jpgSaveAs = 3; }, 2, 0, 0x6050},
        {"png", [](ConversionSettings& s) { s.pngBpp = 8, s.pngCompression = 3, s.pngInterlaced = 1; }, 13, 8, 0x209},
        {"pcx", [](ConversionSettings& s) { s.pcxBpp = 24, s.jpgBpp = 8; }, 0x0428, 24, 0},
        {"tiff", [](ConversionSettings& s) { s.tiffCompression = 4, s.tiffColorMode = 1, s.pngBpp = 8; }, 18, 0,
         0x200 | 1},
    };
    for (const Case& c : cases) {
        ConversionSettings settings;
        applyDefaults(settings, true);
        c.set(settings);
        ConversionJob job;
        job.outputExtension = c.ext;
        prepareConversionRun(job, settings);
        EXPECT_EQ(job.formatId, c.formatId) << c.ext;
        EXPECT_EQ(job.targetBitDepth, c.targetBitDepth) << c.ext;
        EXPECT_EQ(job.autoBitDepth, c.targetBitDepth == 0 ? 1 : 0) << c.ext;
        EXPECT_EQ(job.saveFlags, c.saveFlags) << c.ext;
    }
}

TEST(RunPreparation, EveryOutputFormatHasItsOwnBitDepthSetting) {
    ConversionSettings settings;
    for (const std::string& extension : outputExtensions()) {
        const auto bpp = bitDepthSettingOf(extension);
        ASSERT_NE(bpp, nullptr) << extension;
        settings.*bpp = 0;
    }
    EXPECT_EQ(bitDepthSettingOf("jpeg"), nullptr);
    EXPECT_EQ(bitDepthSettingOf("PNG"), nullptr);
    // Each format's setting is a field of its own.
    int n = 1;
    for (const std::string& extension : outputExtensions()) settings.*bitDepthSettingOf(extension) = n++;
    n = 1;
    for (const std::string& extension : outputExtensions()) EXPECT_EQ(settings.*bitDepthSettingOf(extension), n++) << extension;
}

}  // namespace
}  // namespace pixalto
