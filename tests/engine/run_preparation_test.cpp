// What a run works out from the settings before its first file.
#include <gtest/gtest.h>

#include "engine/run/run_plan.h"
#include "engine/formats/output_format.h"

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
        RunRequest request;
        request.outputExtension = c.ext;
        const std::shared_ptr<const RunPlan> plan = prepareRun(settings, request);
        EXPECT_EQ(plan->outputExtension, c.ext);
        ASSERT_NE(plan->format, nullptr) << c.ext;
        EXPECT_EQ(plan->format->formatId, c.formatId) << c.ext;
        EXPECT_EQ(plan->targetBitDepth, c.targetBitDepth) << c.ext;
        EXPECT_EQ(plan->automaticDepth, c.targetBitDepth == 0) << c.ext;
        EXPECT_EQ(plan->saveFlags, c.saveFlags) << c.ext;
    }
}

TEST(RunPreparation, ThePlanKeepsItsOwnCopyOfTheSettingsAndTheRequestsFolders) {
    ConversionSettings settings;
    applyDefaults(settings, true);
    settings.jpgQuality = 70;
    RunRequest request;
    request.inputRoot = "/pictures/";
    request.outputFolder = "/converted/";
    request.outputExtension = "jpg";
    request.consoleRun = true;
    request.debug = true;
    const std::shared_ptr<const RunPlan> plan = prepareRun(settings, request);
    settings.jpgQuality = 20;  // changed after the plan was made
    request.outputFolder = "/elsewhere/";
    EXPECT_EQ(plan->settings.jpgQuality, 70);
    EXPECT_EQ(plan->saveFlags & 0x7F, 70);
    EXPECT_EQ(plan->inputRoot, "/pictures/");
    EXPECT_EQ(plan->outputFolder, "/converted/");
    EXPECT_TRUE(plan->consoleRun);
    EXPECT_TRUE(plan->debug);

    // Debug lines belong to console runs only.
    request.consoleRun = false;
    EXPECT_FALSE(prepareRun(settings, request)->debug);
}

TEST(RunPreparation, NotesWhetherNamesOrTheWatermarkDependOnTheFilesBefore) {
    struct Case {
        const char* mask;
        int8_t watermark;
        const char* text;
        bool orderDependent;
    };
    const Case cases[] = {
        {"%filename%.%ext%", 0, "%n%", false},   {"%N%-%filename%.%ext%", 0, "", true},
        {"%filename%.%ext%", 1, "no. %rnd%", true}, {"%filename%.%ext%", 2, "%bpp%", false},
        {"%bpp%-%filename%.%ext%", 0, "", true},
    };
    for (const Case& c : cases) {
        ConversionSettings settings;
        settings.filenameMask = c.mask;
        settings.doWatermark = c.watermark;
        settings.wmText = c.text;
        RunRequest request;
        request.outputExtension = "png";
        EXPECT_EQ(prepareRun(settings, request)->orderDependent, c.orderDependent) << c.mask << " " << c.text;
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
