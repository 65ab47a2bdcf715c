// The desktop converts exactly as the console does: the same pictures with
// the same frame and text watermark give the same bytes, and the watermark
// font is held only while the run draws.
#include <QPushButton>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "config/language_table.h"
#include "engine/drawing/drawing_layer.h"
#include "engine/render/watermark_font.h"
#include "gui/conversion_run/conversion_run.h"
#include "tests/gui/conversion_run_fixture.h"

namespace fs = std::filesystem;

namespace pixalto::test {
namespace {

// The same frame and text watermark, once as the desktop's settings and once
// as the console's options.
void frameAndText(ConversionSettings& s) {
    s.doFrame = 1;
    s.frameSolidLeft = 4;
    s.frameSolidRight = 9;
    s.frameSolidTop = 3;
    s.frameSolidBottom = 6;
    s.frameSolidLeftColor = "FF0000";
    s.frameSolidRightColor = "00FF00";
    s.frameSolidTopColor = "0000FF";
    s.frameSolidBottomColor = "FFFF00";
    s.frameSolidOpacity = 200;
    s.doWatermark = 1;
    s.wmText = "%filename% \xC2\xA9 %ext[u]%";
    s.wmFont = "DejaVu Sans";
    s.wmFontSize = 9;
    s.wmFontStyle = 1;
    s.wmFontColor = "FFFFFF";
    s.wmBackColor = "202060";
    s.wmBackOpacity = 128;
    s.wmTextAntialiasing = 1;
    s.wmTextBoundary = 1;
    s.wmTextPosition = 4;
    s.wmTextRotation = 30;
}

const std::vector<std::string> kFrameAndTextOptions = {
    "--fr-solid-left=4", "--fr-solid-right=9", "--fr-solid-top=3", "--fr-solid-bottom=6",
    "--fr-solid-left-color=FF0000", "--fr-solid-right-color=00FF00", "--fr-solid-top-color=0000FF",
    "--fr-solid-bottom-color=FFFF00", "--fr-solid-opacity=200",
    "--wm-text=%filename% \xC2\xA9 %ext[u]%", "--wm-font=DejaVu Sans", "--wm-font-size=9",
    "--wm-font-style=bold", "--wm-font-color=FFFFFF", "--wm-back-color=202060", "--wm-back-opacity=128",
    "--wm-text-antialiasing", "--wm-text-boundary=frame", "--wm-text-position=middlecenter",
    "--wm-text-rotation=30"};

class DesktopAndConsole : public ConversionRun {
protected:
    // Twelve pictures of every kind and size, in in/ and queued.
    void queueTwelve() {
        static constexpr std::pair<uint8_t, uint8_t> kKinds[] = {{1, 1}, {1, 4}, {2, 1}, {4, 1}, {8, 1}, {8, 3}};
        for (unsigned i = 0; i < 12; ++i) {
            const auto [bits, planes] = kKinds[i % 6];
            const std::string p = write("in/pic" + std::to_string(i) + ".pcx",
                                        encodePcx(patternPicture(60 + 11 * i, 40 + 7 * i, bits, planes)));
            add(p);
        }
    }
};

TEST_F(DesktopAndConsole, TheSameTwelvePicturesGiveTheSameBytes) {
    queueTwelve();
    struct Case {
        std::string extension;
        std::function<void(ConversionSettings&)> set;
        std::vector<std::string> options;
    };
    const Case cases[] = {
        {"png", {}, {}},
        {"jpg", [](ConversionSettings& s) { s.jpgQuality = 80; }, {"--jpg-quality=80"}},
        {"tiff", [](ConversionSettings& s) { s.tiffBpp = 8; }, {"--tiff-bpp=8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        const std::string desktopOut = "desktop-" + c.extension;
        const std::string consoleOut = "console-" + c.extension;
        fs::create_directories(dir / desktopOut);
        fs::create_directories(dir / consoleOut);

        applyDefaults(settings.conversion, false);
        frameAndText(settings.conversion);
        if (c.set) c.set(settings.conversion);
        const MarkFont font = markFontOf(settings.conversion);
        typeOutputFolder(path(desktopOut));
        bool heldWhileConverting = true;
        WhileConverting closeAtEnd([&](ConversionDialog& d) {
            heldWhileConverting = heldWhileConverting && heldWatermarkFont() == font;
            if (!d.okButton()->isEnabled()) return false;
            d.okButton()->click();
            return true;
        });
        const ConversionRunOutcome outcome = startConversion(ctx, c.extension);
        EXPECT_EQ(outcome.resultCount, 12);
        EXPECT_TRUE(heldWhileConverting) << "the font is loaded before the run and held through it";
        EXPECT_FALSE(heldWatermarkFont().has_value()) << "the font is released after the run";

        std::vector<std::string> args = {"-i", path("in") + "/", "-o", path(consoleOut) + "/", "-c", c.extension};
        args.insert(args.end(), kFrameAndTextOptions.begin(), kFrameAndTextOptions.end());
        args.insert(args.end(), c.options.begin(), c.options.end());
        const RunResult console = runPixalto(args);
        ASSERT_EQ(console.exitCode, 0) << console.err;
        EXPECT_NE(console.out.find("Files converted: 12 of 12"), std::string::npos) << console.out;

        const std::vector<std::string> names = outputNames(consoleOut);
        ASSERT_EQ(names.size(), 12u);
        EXPECT_EQ(outputNames(desktopOut), names);
        for (const std::string& name : names)
            EXPECT_TRUE(readFile(dir / desktopOut / name) == readFile(dir / consoleOut / name)) << name;
    }
}

TEST_F(DesktopAndConsole, AFontThatCannotBeLoadedIsNeitherHeldNorUsed) {
    queueTwelve();
    typeOutputFolder(path("out"));
    frameAndText(settings.conversion);
    settings.conversion.wmFont = "Pixalto No Such Face Qzx";
    const ConversionRunOutcome outcome = startConversion(ctx, "png");
    EXPECT_FALSE(outcome.started);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
              fillPlaceholders(languageText("Msg", "Invalid watermark font"), "Pixalto No Such Face Qzx"));
    EXPECT_FALSE(heldWatermarkFont().has_value());
    EXPECT_TRUE(outputNames().empty());
}

}  // namespace
}  // namespace pixalto::test
