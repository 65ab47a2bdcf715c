// The layout rule of the main window, alone and applied to the widgets.
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include "gui/main_window/layout_rule.h"
#include "tests/gui/main_window_fixture.h"

namespace pixalto {
namespace {

QRect qrect(const Box& b) { return {b.x, b.y, b.width, b.height}; }

TEST(LayoutRule, PlacesEveryControlFromTheSizeAndTheBars) {
    const MainLayout l = mainLayout(600, 400, 20, 40, 23);  // working area A = 317
    EXPECT_EQ(l.container, (Box{0, 40, 600, 307}));
    EXPECT_EQ(l.fileList, (Box{10, 10, 470, 208}));
    EXPECT_EQ(l.fileListColumnWidth, 440);
    EXPECT_EQ(l.outputFolderLabel, (Box{10, 223, 380, 20}));
    EXPECT_EQ(l.outputFolderList, (Box{10, 238, 470, 21}));
    EXPECT_EQ(l.outputFolderButton, (Box{486, 237, 24, 24}));
    EXPECT_EQ(l.outputFormatLabel, (Box{10, 263, 380, 20}));
    EXPECT_EQ(l.outputFormatList, (Box{10, 278, 470, 21}));
    EXPECT_EQ(l.optionsButton, (Box{486, 277, 24, 24}));
    EXPECT_EQ(l.convertButton, (Box{490, 10, 100, 100}));
}

TEST(LayoutRule, OnlyTheListsStretch) {
    const MainLayout small = mainLayout(510, 330, 20, 40, 23);
    const MainLayout large = mainLayout(910, 630, 20, 40, 23);
    EXPECT_EQ(large.fileList.width - small.fileList.width, 400);
    EXPECT_EQ(large.fileList.height - small.fileList.height, 300);
    EXPECT_EQ(large.outputFolderList.width - small.outputFolderList.width, 400);
    EXPECT_EQ(large.outputFormatList.height, small.outputFormatList.height);
    EXPECT_EQ(large.convertButton.y, small.convertButton.y);
    EXPECT_EQ(large.convertButton.x - small.convertButton.x, 400);
    // the lower controls keep their distance from the bottom
    EXPECT_EQ(large.outputFormatList.y - small.outputFormatList.y, 300);
    EXPECT_EQ(large.outputFolderLabel.width, 380);
}

using MainWindowLayout = test::MainWindowTest;

TEST_F(MainWindowLayout, EveryResizeMovesTheControlsByTheRule) {
    MainWindow& w = window();
    w.show();
    for (const QSize size : {QSize(600, 400), QSize(900, 700), QSize(510, 330)}) {
        w.resize(size);
        ASSERT_EQ(w.size(), size);
        const MainLayout l = mainLayout(size.width(), size.height(), w.menuBarHeight(), w.toolBarHeight(),
                                        w.statusBarHeight());
        EXPECT_EQ(w.container()->mapTo(&w, QPoint(0, 0)), QPoint(0, l.container.y + w.menuBarHeight()));
        EXPECT_EQ(w.container()->size(), QSize(l.container.width, l.container.height));
        EXPECT_EQ(w.fileList()->geometry(), qrect(l.fileList));
        EXPECT_EQ(w.fileList()->columnWidth(0), l.fileListColumnWidth);
        EXPECT_EQ(w.outputFolderList()->geometry(), qrect(l.outputFolderList));
        EXPECT_EQ(w.outputFormatList()->geometry(), qrect(l.outputFormatList));
        EXPECT_EQ(w.convertButton()->geometry(), qrect(l.convertButton));
        EXPECT_EQ(w.convertButton()->size(), QSize(100, 100));
    }
    // The bars were measured: the working area lies between the toolbar and the status bar.
    EXPECT_GT(w.menuBarHeight(), 0);
    EXPECT_GT(w.toolBarHeight(), 0);
    EXPECT_GT(w.statusBarHeight(), 0);
    EXPECT_LE(w.container()->mapTo(&w, QPoint(0, w.container()->height())).y(),
              w.height() - w.statusBarHeight());
}

// Every control of the working area lies inside the window, between the
// toolbar and the status bar, after a preference change rebuilt the toolbar
// at another height.
TEST_F(MainWindowLayout, EveryControlStaysVisibleAfterAPreferenceChange) {
    struct Change {
        const char* what;
        int uiSize;
        int refresh;
    };
    const Change changes[] = {{"icon size Huge", 4, 2}, {"theme", 4, 1}, {"back to Small", 0, 2}, {"theme, small", 0, 1}};
    MainWindow& w = window();
    w.show();
    w.resize(510, 330);
    QApplication::processEvents();
    for (const Change& c : changes) {
        w.settings().general.uiSize = c.uiSize;
        w.interfaceRefresh = c.refresh;
        w.applyPreferences(-1);
        QApplication::processEvents();
        const int top = w.menuBarHeight() + w.toolBarHeight();
        ASSERT_EQ(w.toolBar()->iconSize().height(), pictures.toolbarIconSize(c.uiSize)) << c.what;
        ASSERT_EQ(w.toolBar()->mapTo(&w, QPoint(0, 0)).y() + w.toolBar()->height(), top) << c.what;
        const int bottom = w.height() - w.statusBarHeight();
        // the lists, the labels, the two small toolbars and the Convert button
        const QList<QWidget*> controls = w.container()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        ASSERT_GE(controls.size(), 8) << c.what;
        for (const QWidget* control : controls) {
            const QRect box(control->mapTo(&w, QPoint(0, 0)), control->size());
            EXPECT_GE(box.top(), top) << c.what << " " << control->metaObject()->className();
            EXPECT_LE(box.bottom(), bottom) << c.what << " " << control->metaObject()->className();
        }
        // The rule itself was applied with the new bar heights.
        const MainLayout l = mainLayout(w.width(), w.height(), w.menuBarHeight(), w.toolBarHeight(),
                                        w.statusBarHeight());
        EXPECT_EQ(w.outputFormatList()->geometry(), qrect(l.outputFormatList)) << c.what;
        EXPECT_EQ(w.container()->height(), l.container.height) << c.what;
    }
}

TEST_F(MainWindowLayout, ASizeBelow510By330IsRefused) {
    MainWindow& w = window();
    w.show();
    w.resize(300, 200);
    EXPECT_EQ(w.size(), QSize(510, 330));
    w.resize(509, 900);
    EXPECT_EQ(w.size(), QSize(510, 900));
    EXPECT_EQ(w.minimumSize(), QSize(510, 330));
    EXPECT_GE(w.maximumWidth(), 16777215);
}

}  // namespace
}  // namespace pixalto
