// The desktop's Convert refuses every setting the console refuses: both ask
// the run's own checks, each face with its own text.
#include <QComboBox>
#include <filesystem>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "cli/batch_validation.h"
#include "config/language_table.h"
#include "engine/run/run_check.h"
#include "gui/conversion_run/conversion_run.h"
#include "tests/gui/conversion_run_fixture.h"

namespace pixalto::test {
namespace {

struct RuleCase {
    RunRule rule;
    std::string extension;
    std::function<void(ConversionSettings&)> set;
    std::string consoleLine;
    std::string desktopText;
    std::string status;  // the status text after the message
};

class ConversionChecks : public ConversionRun {
protected:
    // The console's verdict on the settings: its error line, "" when valid.
    std::string consoleError(const ConversionSettings& s, const std::string& extension) {
        std::filesystem::create_directories(dir / "in");
        RunRequest job;
        job.inputRoot = path("in");
        job.outputFolder = path("out");
        job.outputExtension = extension;
        std::string error;
        validateBatch(job, s, [&](const std::string& line) { error = line; });
        return error;
    }
};

TEST_F(ConversionChecks, TheDesktopRefusesEverySettingTheConsoleRefuses) {
    const std::string stopped = "Conversion stopped";
    const auto on = [](ConversionSettings& s) { s.doImageColorCorrection = 1; };
    const std::string mark = path("mark.png");
    const std::vector<RuleCase> cases = {
        {RunRule::ConversionType,
         "JPG",
         {},
         "Error: Invalid conversion type",
         "Invalid conversion type!",
         stopped},
        {RunRule::BitDepth, "png", [](ConversionSettings& s) { s.pngBpp = 7; },
         "Error: Invalid png-bpp value", "Invalid PNG bit depth value!", stopped},
        {RunRule::BitDepth, "bmp", [](ConversionSettings& s) { s.bmpBpp = 7; },
         "Error: Invalid bmp-bpp value", "Invalid BMP bit depth value!", stopped},
        {RunRule::Quality, "jpg", [](ConversionSettings& s) { s.jpgQuality = 0; },
         "Error: Invalid jpg-quality value", "Invalid JPG quality value!", stopped},
        {RunRule::Quality, "webp", [](ConversionSettings& s) { s.webpQuality = 101; },
         "Error: Invalid webp-quality value", "Invalid WEBP quality value!", stopped},
        {RunRule::Width, "png", [](ConversionSettings& s) { s.doImageResize = 1, s.imageHeight = 5; },
         "Error: Invalid width value", "Invalid resize width value!", stopped},
        {RunRule::Height, "png", [](ConversionSettings& s) { s.doImageResize = 1, s.imageWidth = 5; },
         "Error: Invalid height value", "Invalid resize height value!", stopped},
        {RunRule::Brightness, "png", [&](ConversionSettings& s) { on(s), s.imageBrightness = -101; },
         "Error: Invalid brightness value", "Invalid brightness value!", stopped},
        {RunRule::Contrast, "png", [&](ConversionSettings& s) { on(s), s.imageContrast = 101; },
         "Error: Invalid contrast value", "Invalid contrast value!", stopped},
        {RunRule::Gamma, "png", [&](ConversionSettings& s) { on(s), s.imageGamma = 10.0f; },
         "Error: Invalid gamma value", "Invalid gamma value!", stopped},
        {RunRule::Gamma, "png",
         [&](ConversionSettings& s) { on(s), s.imageGamma = std::numeric_limits<float>::quiet_NaN(); },
         "Error: Invalid gamma value", "Invalid gamma value!", stopped},
        {RunRule::WatermarkFont, "png",
         [](ConversionSettings& s) { s.doWatermark = 1, s.wmFont = "Pixalto No Such Face Qzx"; },
         "Error: Invalid watermark font",
         fillPlaceholders(languageText("Msg", "Invalid watermark font"), "Pixalto No Such Face Qzx"),
         "Preparing..."},
        {RunRule::WatermarkImage, "png", [](ConversionSettings& s) { s.doWatermark = 2, s.wmImage = ""; },
         "Error: Invalid watermark image", "Selected watermark image is invalid/empty!", "Preparing..."},
        {RunRule::WatermarkImage, "png", [&](ConversionSettings& s) { s.doWatermark = 2, s.wmImage = mark; },
         "Error: Invalid watermark image",
         fillPlaceholders(languageText("Msg", "Invalid watermark image"), mark), "Preparing..."},
    };
    write("mark.png", "not a picture");
    queuePictures(1);
    typeOutputFolder(path("out"));
    std::set<RunRule> covered;
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.consoleLine + " / " + c.extension);
        covered.insert(c.rule);
        ConversionSettings s;
        applyDefaults(s, true);
        if (c.set) c.set(s);
        EXPECT_EQ(consoleError(s, c.extension), c.consoleLine);

        applyDefaults(settings.conversion, false);
        if (c.set) c.set(settings.conversion);
        boxes.shown.clear();
        const ConversionRunOutcome outcome = startConversion(ctx, c.extension);
        EXPECT_FALSE(outcome.started);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].icon, BoxIcon::Warning);
        EXPECT_EQ(boxes.shown[0].text, c.desktopText);
        EXPECT_EQ(lastStatus(), c.status);
        EXPECT_TRUE(outputNames().empty());
    }
    for (const RunRule rule : runRules()) EXPECT_TRUE(covered.count(rule)) << "a rule without a case";
}

// The edges of every range pass on both faces.
TEST_F(ConversionChecks, ValuesAtTheEdgesOfTheirRangesPassBoth) {
    const std::vector<std::pair<std::string, std::function<void(ConversionSettings&)>>> cases = {
        {"jpg", [](ConversionSettings& s) { s.jpgQuality = 1; }},
        {"jpg", [](ConversionSettings& s) { s.jpgQuality = 100; }},
        {"webp", [](ConversionSettings& s) { s.webpQuality = 1; }},
        {"png",
         [](ConversionSettings& s) {
             s.doImageColorCorrection = 1, s.imageBrightness = -100, s.imageContrast = 100;
         }},
        {"png", [](ConversionSettings& s) { s.doImageColorCorrection = 1, s.imageGamma = 0.01f; }},
        {"png", [](ConversionSettings& s) { s.doImageColorCorrection = 1, s.imageGamma = 9.99f; }},
        {"png",
         [](ConversionSettings& s) { s.doImageColorCorrection = 0, s.imageGamma = 50.0f; }},  // not in use
    };
    for (const auto& [extension, set] : cases) {
        ConversionSettings s;
        applyDefaults(s, true);
        set(s);
        EXPECT_EQ(consoleError(s, extension), "") << extension;
        EXPECT_FALSE(checkRunSettings(s, extension).has_value()) << extension;
    }
}

}  // namespace
}  // namespace pixalto::test
