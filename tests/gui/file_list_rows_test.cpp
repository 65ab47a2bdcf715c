// Copy, remove and select rows with their exact rules; the view's focus rule;
// the output folder list.
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <filesystem>

#include "core/ascii_case.h"
#include "core/general_settings.h"
#include "engine/inputs/input_file_list.h"
#include "gui/file_list/file_list_commands.h"
#include "platform/paths.h"
#include "tests/gui/file_list_fixture.h"

namespace pixalto::test {
namespace {

class FileListRows : public FileListTest {
protected:
    // Rows r0 ... r(n-1), queued like added files.
    void addRows(int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(add(write("r" + std::to_string(i) + ".pcx")));
        flushAddedFiles(ctx);
    }
    std::string row(int i) const { return path("r" + std::to_string(i) + ".pcx"); }
};

TEST_F(FileListRows, CopyJoinsTheSelectedRowsInListOrderWithoutALineBreakAtTheEnd) {
    addRows(4);
    QGuiApplication::clipboard()->setText("before");
    selectRows({3, 1});
    copySelectedRows(ctx);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), row(1) + "\r\n" + row(3));
    selectRows({2});
    copySelectedRows(ctx);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), row(2));
    // Nothing selected: the clipboard keeps what it had.
    selectRows({});
    copySelectedRows(ctx);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), row(2));
}

TEST_F(FileListRows, RemoveTakesRowsAndEntriesAndSelectsTheRowAtTheLastPosition) {
    struct Case {
        int rows;
        std::vector<int> selected;
        std::vector<int> left;          // original numbers of the rows left
        std::vector<int> selectedAfter; // positions selected afterwards
    };
    const Case cases[] = {
        {3, {2}, {0, 1}, {1}},               // the last row: the row before it
        {3, {0, 1, 2}, {}, {}},              // everything: empty, nothing selected
        {5, {1, 3}, {0, 2, 4}, {2}},         // r4 moved to the last removed position
        {5, {0}, {1, 2, 3, 4}, {0}},
        {6, {1, 2, 4}, {0, 3, 5}, {2}},
        {4, {2, 3}, {0, 1}, {1}},
        {1, {0}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.selected) + " of " + std::to_string(c.rows));
        clearRows(ctx);
        EXPECT_TRUE(queued().empty()) << "the rows' files go with them";
        addRows(c.rows);
        selectRows(c.selected);
        removeSelectedRows(ctx);
        std::vector<std::string> expected;
        for (const int r : c.left) expected.push_back(row(r));
        EXPECT_EQ(rows(), expected);
        EXPECT_EQ(queued(), expected);
        EXPECT_EQ(selectedRowList(), c.selectedAfter);
    }
}

TEST_F(FileListRows, ARemovedRowCanBeAddedAgain) {
    addRows(2);
    selectRows({0});
    removeSelectedRows(ctx);
    EXPECT_TRUE(add(row(0)));
    flushAddedFiles(ctx);
    EXPECT_EQ(rows(), (std::vector<std::string>{row(1), row(0)}));
}

TEST_F(FileListRows, ManyScatteredRowsAreRemovedAtOnce) {
    addRows(300);
    std::vector<int> odd;
    for (int i = 1; i < 300; i += 2) odd.push_back(i);
    selectRows(odd);
    removeSelectedRows(ctx);
    ASSERT_EQ(rows().size(), 150u);
    for (int i = 0; i < 150; ++i) EXPECT_EQ(rows()[static_cast<size_t>(i)], row(2 * i));
    EXPECT_EQ(queued(), rows());
    // The last removed row (299) ends at position 299 - 149 = 150: past the end.
    EXPECT_EQ(selectedRowList(), std::vector<int>{149});
}

TEST_F(FileListRows, SelectAllSelectsEveryRowAndDoesNothingOnAnEmptyList) {
    selectAllRows(ctx);
    EXPECT_TRUE(selectedRowList().empty());
    addRows(5);
    selectRows({1});
    selectAllRows(ctx);
    EXPECT_EQ(selectedRowList(), (std::vector<int>{0, 1, 2, 3, 4}));
    // Commands on an empty list change nothing.
    clearRows(ctx);
    copySelectedRows(ctx);
    removeSelectedRows(ctx);
    EXPECT_TRUE(rows().empty());
}

TEST_F(FileListRows, TheRowsShowThePathsUnderTheFilenameHeader) {
    addRows(2);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString().toStdString(), "Filename");
    EXPECT_EQ(static_cast<QAbstractItemModel*>(model)->columnCount(), 1);
    EXPECT_EQ(model->data(model->index(1, 0)).toString().toStdString(), row(1));
    EXPECT_EQ(view->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(view->selectionBehavior(), QAbstractItemView::SelectRows);
}

TEST_F(FileListRows, CommandsWaitForTheListsFirstEventAndNeedItsFocus) {
    window->show();
    view->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    EXPECT_FALSE(view->hasReportedEvent());
    EXPECT_FALSE(fileListCommandsActive(*view));
    // Ctrl+A typed into the list does not select on its own: that is the
    // window's command, under the rule.
    addRows(3);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, "a");
    QApplication::sendEvent(view, &press);
    EXPECT_TRUE(selectedRowList().empty());
    EXPECT_TRUE(view->hasReportedEvent());
    EXPECT_TRUE(fileListCommandsActive(*view));
    outputFolders->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    EXPECT_FALSE(fileListCommandsActive(*view));
}

TEST_F(FileListRows, ARightClickAsksForThePopupMenuOnlyWithASelection) {
    addRows(2);
    window->show();
    int requests = 0;
    QObject::connect(view, &FileListView::popupMenuRequested, [&](const QPoint&) { ++requests; });
    const QPoint inside = view->visualRect(model->index(0, 0)).center();
    QContextMenuEvent none(QContextMenuEvent::Mouse, inside, view->viewport()->mapToGlobal(inside));
    QApplication::sendEvent(view->viewport(), &none);
    EXPECT_EQ(requests, 0);
    selectRows({1});
    QContextMenuEvent some(QContextMenuEvent::Mouse, inside, view->viewport()->mapToGlobal(inside));
    QApplication::sendEvent(view->viewport(), &some);
    EXPECT_EQ(requests, 1);
}

TEST_F(FileListRows, TheFirstFileSetsTheOutputFolderOnlyWhileTheListShowsNone) {
    settings.general.recentOutFolders = "/recent/one/\t/recent/two/";
    choices.request.inputRoot.clear();
    addRows(1);
    // The file's own folder, put first in the recent list and selected.
    EXPECT_EQ(choices.request.outputFolder, dir.str() + "/");
    EXPECT_EQ(settings.general.recentOutFolders, dir.str() + "/\t/recent/one/\t/recent/two/");
    ASSERT_EQ(outputFolders->count(), 3);
    EXPECT_EQ(outputFolders->currentIndex(), 0);
    // Later files leave it alone.
    ASSERT_TRUE(add(write("other/x.pcx")));
    flushAddedFiles(ctx);
    EXPECT_EQ(choices.request.outputFolder, dir.str() + "/");
}

TEST_F(FileListRows, TheOutputFolderDialogKeepsFiveRecentFoldersWithoutCaseRepeats) {
    settings.conversion.outFoldersNumber = 5;
    std::vector<std::string> folders;
    for (int i = 1; i <= 6; ++i) {
        folders.push_back(path("Out" + std::to_string(i)));
        std::filesystem::create_directories(folders.back());
    }
    int resizes = 0;
    ctx.postResize = [&] { ++resizes; };
    for (const std::string& f : folders) {
        choosers.folder.push_back(f);
        selectOutputFolder(ctx);
    }
    ASSERT_EQ(outputFolders->count(), 5);  // the oldest dropped
    EXPECT_EQ(outputFolders->itemText(0).toStdString(), folders[5]);
    EXPECT_EQ(outputFolders->itemText(4).toStdString(), folders[1]);
    EXPECT_EQ(choices.request.outputFolder, folders[5]);
    // The same folder in other letters moves to the front.
    const std::string upper = upperAscii(folders[2]);
    std::filesystem::create_directories(upper);
    choosers.folder = {upper, path("missing"), ""};
    selectOutputFolder(ctx);
    EXPECT_EQ(outputFolders->count(), 5);
    EXPECT_EQ(outputFolders->itemText(0).toStdString(), upper);
    // A missing folder and a cancel change nothing but still post a resize.
    selectOutputFolder(ctx);
    selectOutputFolder(ctx);
    EXPECT_EQ(choices.request.outputFolder, upper);
    EXPECT_EQ(resizes, 9);
    // The dialog starts at the folder of the text shown.
    EXPECT_EQ(choosers.opened.back().start, folderPart(upper));
    EXPECT_EQ(choosers.opened.back().title, "Select Output Folder");
    // Choosing an entry of the list makes it the output folder.
    outputFolders->setCurrentIndex(2);
    takeOutputFolderFromList(ctx);
    EXPECT_EQ(choices.request.outputFolder, outputFolders->itemText(2).toStdString());
}

}  // namespace
}  // namespace pixalto::test
