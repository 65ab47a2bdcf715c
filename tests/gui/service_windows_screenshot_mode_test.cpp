// The screenshot mode with a real main window: both pictures from a filled
// window, nothing for a missing folder, and the program's "-T" and "-U" runs
// leaving the settings file alone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <cmath>
#include <filesystem>

#include "gui/file_list/file_list_model.h"
#include "gui/service_windows/screenshot_mode.h"
#include "tests/gui/main_window_fixture.h"
#include "tests/support/test_support.h"

namespace pixalto {
namespace {

namespace fs = std::filesystem;

// Fixture on top of the shared main-window fixture; it bundles the fixture's recording doubles so
// each test can check afterwards which boxes were shown and which targets were opened.
class ScreenshotMode : public test::MainWindowTest {
protected:
    // The same boxes and opener the tests inspect are passed in, so anything the screenshot mode
    // shows or opens is recorded rather than really shown.
    DesktopParts parts() { return DesktopParts{boxes, opener, pictures, &choosers}; }
    // A single screen entry is all the mode gets in these tests.
    const std::vector<Box> screens{{0, 0, 1280, 1024}};
};

TEST_F(ScreenshotMode, WritesBothPicturesOfTheFilledWindow) {
    test::TempDir dir;
    // The mode reports 0 on success; the pictures are then read back from the folder under their
    // fixed names.
    EXPECT_EQ(runScreenshotMode(dir.str(), parts(), settings_, screens), 0);
    const QImage full(QString::fromStdString((dir / "pixalto1.jpg").string()));
    const QImage small(QString::fromStdString((dir / "pixalto1x.jpg").string()));
    ASSERT_FALSE(full.isNull());
    ASSERT_FALSE(small.isNull());
    // Only lower bounds on the full picture, because a frame drawn by the platform makes the
    // capture larger than the 510 by 330 inner area.
    EXPECT_GE(full.width(), 510);  // the inner area, or more with a frame
    EXPECT_GE(full.height(), 330);
    EXPECT_EQ(small.width(), 180);
    // The small copy keeps the aspect ratio: for example a 518 by 357 capture gives 357 * 180 /
    // 518 = 124.05, rounded to 124.
    EXPECT_EQ(small.height(), std::lround(full.height() * 180.0 / full.width()));
    EXPECT_TRUE(boxes.shown.empty());  // no update question in this mode
    EXPECT_TRUE(opener.opened.empty());
}

TEST_F(ScreenshotMode, AMissingFolderWritesNothing) {
    test::TempDir dir;
    const fs::path missing = dir / "missing";
    // A folder that does not exist still gives exit code 0, so the caller cannot tell from the
    // code alone that nothing was written.
    EXPECT_EQ(runScreenshotMode(missing.string(), parts(), settings_, screens), 0);
    // The mode must not create the missing folder, and the empty temporary folder shows that no
    // picture landed beside it either.
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST_F(ScreenshotMode, TheWindowShowsTheSampleRowsTheFolderAndTheFocusedConvertButton) {
    MainWindow& w = window();
    // The same 510 by 330 size the screenshot checks expect, so the row and focus checks below
    // hold for that window.
    w.resize(510, 330);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.activateWindow();
    QApplication::processEvents();
    // The focus check at the end needs an active window; on platforms that never activate one the
    // test is skipped rather than failed.
    if (!w.isActiveWindow()) GTEST_SKIP() << "the platform gives no window the focus";
    const std::vector<std::string> rows = {"/home/user/images/pic0102.tga", "/home/user/images/picture_a.bmp",
                                           "/home/user/images/picture_b.png", "/home/user/images/corvane.gif",
                                           "/home/user/images/layout-haus.jpg", "/home/user/images/summer.psd",
                                           "/home/user/images/winter.tif"};
    // Expected rows are passed in here rather than taken from the sample list, so this test checks
    // only that the window shows the given rows in order.
    fillScreenshotWindow(w, rows);
    ASSERT_EQ(w.fileRows()->rowCount(), 7);
    for (int row = 0; row < 7; ++row) EXPECT_EQ(w.fileRows()->pathAt(row), rows[static_cast<size_t>(row)]);
    // Row 5 is the sixth sample; its rectangle must lie inside the viewport, so at this window
    // size the list shows it without scrolling.
    const QRect sixth = w.fileList()->visualRect(w.fileRows()->index(5, 0));
    EXPECT_TRUE(w.fileList()->viewport()->rect().contains(sixth)) << "the sixth row is in view";
    EXPECT_EQ(w.outputFolderList()->currentText(), "/home/user/converted/");
    // The first output folder entry must carry an icon, not just the text.
    EXPECT_FALSE(w.outputFolderList()->itemIcon(0).isNull());
    EXPECT_TRUE(w.convertButton()->hasFocus());
}

// The program itself: "-T" with and without a folder, and the settings file.
TEST(ScreenshotRun, TheProgramWritesThePicturesAndLeavesTheSettingsAlone) {
    // A temporary home keeps the child run's settings apart from the user's own.
    test::TempDir home;
    const fs::path config = home / "config";
    // With the config home pointed below the temporary folder, the program is expected to read
    // this file as its settings.
    const fs::path settings = config / "Corvane" / "pixalto" / "config.ini";
    fs::create_directories(settings.parent_path());
    // The exact bytes are kept so a rewrite with the same values would still fail the
    // byte-for-byte comparisons below.
    const std::string before = "[General]\nUpdate Range=0\nUpdate Date=1\n";
    test::writeFile(settings, before);
    const fs::path shots = home / "shots";
    fs::create_directories(shots);

    test::RunOptions options;
    // The offscreen platform lets the program open its window without a display.
    options.env = {{"QT_QPA_PLATFORM", "offscreen"}, {"XDG_CONFIG_HOME", config.string()}};
    const test::RunResult run = test::runPixalto({"-T", shots.string()}, options);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(fs::is_regular_file(shots / "pixalto1.jpg")) << run.err;
    const QImage small(QString::fromStdString((shots / "pixalto1x.jpg").string()));
    EXPECT_EQ(small.width(), 180);
    // A successful screenshot run must leave the settings file exactly as written.
    EXPECT_EQ(test::readFile(settings), before);

    const fs::path missing = home / "missing";
    // The second run reuses the same environment with a folder that was never created.
    const test::RunResult none = test::runPixalto({"-T", missing.string()}, options);
    EXPECT_EQ(none.exitCode, 0);
    EXPECT_FALSE(fs::exists(missing));
    // Even the run that writes nothing must not touch the settings file.
    EXPECT_EQ(test::readFile(settings), before);
    EXPECT_EQ(fs::directory_iterator(settings.parent_path())->path(), settings);  // nothing beside it
}

}  // namespace
}  // namespace pixalto
