// The screenshot mode's pictures: the folder rule, the sample rows, the web
// address on the capture and the 180-pixel-wide copy.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <filesystem>

#include "core/format_catalogue.h"
#include "gui/service_windows/screenshot_pictures.h"
#include "platform/paths.h"
#include "tests/support/test_support.h"

namespace pixalto {
namespace {

namespace fs = std::filesystem;

// A plain white capture, so any dark pixel in the saved picture can only come from what saving
// draws on it.
QImage plainCapture(int width, int height) {
    QImage capture(width, height, QImage::Format_RGB32);
    capture.fill(Qt::white);
    return capture;
}

TEST(ScreenshotPictures, TheFolderIsTheGivenOneOrTheProgramFolderAndMustExist) {
    test::TempDir dir;
    // A trailing slash is added when missing and not doubled when already there.
    EXPECT_EQ(screenshotFolder(dir.str()), dir.str() + "/");
    EXPECT_EQ(screenshotFolder(dir.str() + "/"), dir.str() + "/");
    // An empty argument means the program's own folder.
    EXPECT_EQ(screenshotFolder(""), programFolder());
    // A folder that does not exist gives no folder at all rather than a path to create.
    EXPECT_EQ(screenshotFolder(dir.str() + "/missing"), std::nullopt);
    test::writeFile(dir / "file", "x");
    EXPECT_EQ(screenshotFolder((dir / "file").string()), std::nullopt);  // a file is no folder
}

TEST(ScreenshotPictures, SevenSampleRowsWithExtensionsOfTheInputTable) {
    // The sample rows must come in this fixed order, matching the name stems below.
    const std::vector<std::string> paths = screenshotSamplePaths();
    const char* const names[] = {"pic0102.", "picture_a.", "picture_b.", "corvane.", "layout-haus.", "summer.", "winter."};
    ASSERT_EQ(paths.size(), 7u);
    for (size_t n = 0; n < paths.size(); ++n) {
        const std::string prefix = std::string("/home/user/images/") + names[n];
        ASSERT_TRUE(paths[n].starts_with(prefix)) << paths[n];
        // What follows the stem and its dot is the extension; the input table must know it, a null
        // result meaning an unknown kind.
        EXPECT_NE(findInputKind(paths[n].substr(prefix.size())), nullptr) << paths[n];
    }
}

// The copy is always 180 wide, and its height is the capture height times 180 over the width,
// rounded to the nearest whole pixel.
TEST(ScreenshotPictures, TheCopyIs180WideWithTheHeightRounded) {
    struct Case {
        int width, height, thumbnailHeight;
    };
    const Case cases[] = {
        {510, 333, 118},  // 117.53: rounded up, not cut off
        {512, 330, 116},  // 116.02
        {360, 240, 120},  // exact
        {512, 357, 126},  // 125.51
    };
    // Each case builds its own white capture of the given size and compares the copy's size
    // exactly.
    for (const Case& c : cases) {
        const QImage thumbnail = screenshotThumbnail(plainCapture(c.width, c.height));
        EXPECT_EQ(thumbnail.size(), QSize(180, c.thumbnailHeight)) << c.width << "x" << c.height;
    }
}

TEST(ScreenshotPictures, BothPicturesAreWrittenWithTheWebAddressAtItsPlace) {
    test::TempDir dir;
    // The folder argument already ends in a slash, the form that the folder rule returns.
    saveScreenshots(plainCapture(518, 357), dir.str() + "/");
    QImage full(QString::fromStdString((dir / "pixalto1.jpg").string()));
    QImage small(QString::fromStdString((dir / "pixalto1x.jpg").string()));
    ASSERT_FALSE(full.isNull());
    ASSERT_FALSE(small.isNull());
    EXPECT_EQ(full.size(), QSize(518, 357));
    // 357 * 180 / 518 = 124.05, rounded down to 124.
    EXPECT_EQ(small.size(), QSize(180, 124));  // 124.05

    // Dark text lies in the band from 26 pixels above the bottom, right-aligned
    // 35 pixels from the right edge; the rest of the picture stays white.
    int darkInBand = 0, darkElsewhere = 0, rightmostDark = -1;
    // Every pixel of the full picture is scanned and counted as dark text inside or outside the
    // expected band.
    for (int y = 0; y < full.height(); ++y)
        for (int x = 0; x < full.width(); ++x) {
            // The threshold rather than exact black leaves room for the noise that JPEG
            // compression adds to the white area.
            if (qGray(full.pixel(x, y)) > 100) continue;
            // The band covers rows from 26 to 11 above the bottom edge, 16 rows in all.
            const bool inBand = y >= full.height() - 26 && y < full.height() - 10;
            (inBand ? darkInBand : darkElsewhere)++;
            if (inBand) rightmostDark = std::max(rightmostDark, x);
        }
    EXPECT_GT(darkInBand, 50);
    EXPECT_EQ(darkElsewhere, 0);
    // The rightmost dark pixel must fall within the four columns just left of the 35-pixel margin,
    // which shows the text is right-aligned to that margin.
    EXPECT_GE(rightmostDark, full.width() - 35 - 4);
    EXPECT_LT(rightmostDark, full.width() - 35);
}

TEST(ScreenshotPictures, AFolderThatCannotBeWrittenIsNotReported) {
    test::TempDir dir;
    const std::string missing = dir.str() + "/gone/";
    // Saving returns nothing; the test only checks that an unwritable folder is not created and
    // causes no failure.
    saveScreenshots(plainCapture(100, 50), missing);
    EXPECT_FALSE(fs::exists(missing));
}

TEST(ScreenshotPictures, TheWholeAreaOfTheWindowIsCaptured) {
    QWidget window;
    window.resize(510, 330);
    window.show();
    // The capture is expected in device pixels, hence the scaling by its pixel ratio below.
    const QImage capture = captureWindow(window);
    // The frame when the platform draws one, else the inner area.
    EXPECT_EQ(capture.size(), window.frameGeometry().size() * capture.devicePixelRatio());
    EXPECT_GE(capture.width(), 510);
}

}  // namespace
}  // namespace pixalto
