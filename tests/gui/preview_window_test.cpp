// The preview window: Space on a selected row, the popup menu and the
// Converter menu open it; it follows the list's selection and the window's
// settings, converts in memory and writes nothing.
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>
#include <filesystem>

#include "gui/file_list/file_list_commands.h"
#include "gui/file_list/file_list_model.h"
#include "gui/file_list/file_list_view.h"
#include "gui/main_window/command_table.h"
#include "gui/preview/picture_pair_view.h"
#include "gui/preview/preview_window.h"
#include "tests/engine/pcx_samples.h"
#include "tests/gui/main_window_fixture.h"
#include "tests/support/test_support.h"

namespace pixalto {
namespace {

class PreviewWindowTest : public test::MainWindowTest {
protected:
    // A window listing two pictures of different sizes: a.pcx 40 x 30, b.pcx 50 x 20.
    MainWindow& windowWithPictures() {
        MainWindow& w = window();
        w.show();
        for (const auto& [name, width, height] : {std::tuple{"a.pcx", 40u, 30u}, std::tuple{"b.pcx", 50u, 20u}}) {
            const std::filesystem::path p = dir.path() / name;
            test::writeFile(p, test::encodePcx(test::patternPicture(width, height, 8, 1)));
            paths.push_back(p.string());
        }
        w.addPaths(paths);
        QApplication::processEvents();
        flushAddedFiles(w.fileListContext());
        return w;
    }
    void selectRow(MainWindow& w, int row) {
        w.fileList()->setCurrentIndex(w.fileRows()->index(row));
    }
    // Opens the preview on the first row from the Converter menu and waits
    // for its first result.
    PreviewWindow* openedOnFirstRow(MainWindow& w) {
        selectRow(w, 0);
        w.action(CmdPreview)->trigger();
        PreviewWindow* preview = previewOf(w);
        EXPECT_NE(preview, nullptr);
        if (preview) {
            EXPECT_TRUE(nextShown(*preview));
        }
        return preview;
    }
    static PreviewWindow* previewOf(MainWindow& w) {
        return w.findChild<PreviewWindow*>(QString(), Qt::FindDirectChildrenOnly);
    }
    // Waits for the preview to show its next result.
    static bool nextShown(PreviewWindow& preview) {
        QSignalSpy spy(&preview, &PreviewWindow::shownChanged);
        return spy.wait(20000);
    }
    static std::string text(const QLabel* label) { return label->text().toStdString(); }
    size_t filesInFolder() const { return std::distance(std::filesystem::directory_iterator(dir.path()), {}); }

    test::TempDir dir;
    std::vector<std::string> paths;
};

TEST_F(PreviewWindowTest, SpaceOpensItAndItFollowsTheSelection) {
    MainWindow& w = windowWithPictures();
    ASSERT_EQ(w.fileRows()->rowCount(), 2);
    QTest::keyClick(w.fileList(), Qt::Key_Space);
    EXPECT_EQ(previewOf(w), nullptr) << "Space without a selected row opened the preview";

    selectRow(w, 0);
    QTest::keyClick(w.fileList(), Qt::Key_Space);
    PreviewWindow* preview = previewOf(w);
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    ASSERT_TRUE(nextShown(*preview));
    ASSERT_NE(preview->shown(), nullptr);
    EXPECT_EQ(preview->shown()->before.size(), QSize(40, 30));
    EXPECT_EQ(preview->shown()->after.size(), QSize(40, 30));
    EXPECT_EQ(text(preview->nameLine()), "Output file: a.bmp");
    EXPECT_EQ(text(preview->sizeLine()).rfind("40 x 30 pixels, ", 0), 0u) << text(preview->sizeLine());

    selectRow(w, 1);
    ASSERT_TRUE(nextShown(*preview));
    EXPECT_EQ(preview->shown()->before.size(), QSize(50, 20));
    EXPECT_EQ(text(preview->nameLine()), "Output file: b.bmp");

    w.fileList()->clearSelection();
    ASSERT_TRUE(nextShown(*preview));
    EXPECT_EQ(preview->shown(), nullptr);
    EXPECT_EQ(text(preview->nameLine()), languageText("Preview", "No Selection"));
    EXPECT_EQ(filesInFolder(), 2u) << "the preview wrote a file";
}

TEST_F(PreviewWindowTest, MenuEntriesOpenTheOneWindowAndItFollowsTheSettings) {
    MainWindow& w = windowWithPictures();
    PreviewWindow* preview = openedOnFirstRow(w);
    ASSERT_TRUE(preview && preview->shown());
    const size_t pngBytes = preview->shown()->encodedBytes;
    EXPECT_GT(pngBytes, 0u);

    // The preferences' OK with a resize.
    w.settings().conversion.doImageResize = 1;
    w.settings().conversion.imageWidth = 20;
    w.settings().conversion.imageHeight = 15;
    w.applyPreferences(-1);
    ASSERT_TRUE(nextShown(*preview));
    EXPECT_EQ(preview->shown()->before.size(), QSize(40, 30));
    EXPECT_EQ(preview->shown()->after.size(), QSize(20, 15));
    EXPECT_EQ(text(preview->sizeLine()).rfind("20 x 15 pixels, ", 0), 0u) << text(preview->sizeLine());

    // Another output format from the window's list.
    const int jpg = w.outputFormatList()->findText(QStringLiteral("JPG"), Qt::MatchStartsWith);
    ASSERT_GE(jpg, 0);
    w.outputFormatList()->setCurrentIndex(jpg);
    ASSERT_TRUE(nextShown(*preview));
    EXPECT_EQ(text(preview->nameLine()), "Output file: a.jpg");

    // The popup menu's entry is the same command: still one window.
    w.fileListPopup()->actions()[0]->trigger();
    QApplication::processEvents();
    EXPECT_EQ(w.findChildren<PreviewWindow*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
    EXPECT_EQ(filesInFolder(), 2u) << "the preview wrote a file";
}

// Centred on the main window (not at the screen's corner), within the
// screen, with the command's icon.
TEST_F(PreviewWindowTest, ItOpensOverTheMainWindowWithItsIcon) {
    MainWindow& w = windowWithPictures();
    const QRect area = w.screen()->availableGeometry();
    QRect main(QPoint(), QSize(area.width() / 2, area.height() / 2));
    main.moveCenter(area.center() + QPoint(area.width() / 10, area.height() / 10));
    w.setGeometry(main);
    PreviewWindow* preview = openedOnFirstRow(w);
    ASSERT_NE(preview, nullptr);
    const QRect placed = preview->frameGeometry();
    // Placed before its first show, when the frame's thickness is not yet known.
    const QSize frame = placed.size() - preview->size();
    EXPECT_TRUE(area.adjusted(0, 0, frame.width(), frame.height()).contains(placed)) << "outside the screen";
    EXPECT_LE((placed.center() - w.frameGeometry().center()).manhattanLength(), 2 + 2 * (area.width() / 10))
        << "not over the main window";
    EXPECT_NE(placed.topLeft(), area.topLeft());
    EXPECT_FALSE(preview->windowIcon().isNull());
    EXPECT_EQ(preview->windowIcon().cacheKey(), w.action(CmdPreview)->icon().cacheKey());
}

TEST_F(PreviewWindowTest, TheSplitFollowsTheMouseAndActualSizeScrolls) {
    MainWindow& w = windowWithPictures();
    PreviewWindow* preview = openedOnFirstRow(w);
    ASSERT_TRUE(preview && preview->shown());
    PicturePairView* view = preview->pictures();

    preview->splitButton()->click();
    ASSERT_EQ(view->arrangement(), PicturePairView::Arrangement::Split);
    const QRect area = view->afterArea();
    ASSERT_FALSE(area.isEmpty());
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(area.x() + area.width() / 4, area.center().y()));
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(area.x() + area.width() / 4, area.center().y()));
    EXPECT_NEAR(view->splitPosition(), 0.25, 0.05);

    preview->actualSizeButton()->click();
    EXPECT_FALSE(view->fitted());
    EXPECT_EQ(view->size(), QSize(40, 30));
}

}  // namespace
}  // namespace pixalto
