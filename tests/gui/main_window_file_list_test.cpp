// The file list inside the main window: drops on the window, the paths of
// "Open with", the add-input chooser, the output folder command and the focus
// rule of Copy, Delete and Select All.
#include <QApplication>
#include <QKeyEvent>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include "engine/inputs/input_file_list.h"
#include "gui/file_list/file_list_commands.h"
#include "gui/file_list/file_list_model.h"
#include "gui/file_list/file_list_view.h"
#include "gui/main_window/add_input_chooser.h"
#include "gui/main_window/command_table.h"
#include "tests/gui/main_window_fixture.h"
#include "tests/support/test_support.h"

namespace pixalto {
namespace {

class MainWindowFileList : public test::MainWindowTest {
protected:
    std::string write(const std::string& relative) {
        const auto p = dir / relative;
        std::filesystem::create_directories(p.parent_path());
        test::writeFile(p, "PCX bytes");
        return p.string();
    }
    std::string path(const std::string& relative) const { return (dir / relative).string(); }
    std::vector<std::string> rows() { return window_->fileRows()->paths(); }

    // Delivers a drop of the mime data on the window; true when the window took it.
    bool drop(MainWindow& w, QMimeData& data) {
        const QPoint at(100, 150);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &enter);
        if (!enter.isAccepted()) return false;
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &dropped);
        QApplication::processEvents();
        flushAddedFiles(w.fileListContext());
        return dropped.isAccepted();
    }

    test::TempDir dir;
};

TEST_F(MainWindowFileList, ADropOnTheWindowAddsFilesAndScansFolders) {
    MainWindow& w = window();
    w.show();
    const std::string loose = write("loose/a.pcx");
    write("tree/b.pcx");
    write("tree/sub/c.pcx");
    write("tree/notes.txt");
    test::ProgressWindowWatcher watcher;
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QString::fromStdString(path("tree"))),
                   QUrl::fromLocalFile(QString::fromStdString(loose))});
    EXPECT_TRUE(drop(w, files));
    EXPECT_EQ(rows(), (std::vector<std::string>{path("tree/b.pcx"), path("tree/sub/c.pcx"), loose}));
    EXPECT_EQ(watcher.shown, 1);
    EXPECT_EQ(w.statusField()->text().toStdString(), "Import complete, new files added: 2");

    QMimeData text;
    text.setText(QString::fromStdString(path("tree")));
    EXPECT_FALSE(drop(w, text));
    EXPECT_EQ(rows().size(), 3u);
}

TEST_F(MainWindowFileList, PathsOfOpenWithAreAddedAsADropWould) {
    write("pics/x.pcx");
    const std::string single = write("y.pcx");
    MainWindow& w = window();
    w.show();
    test::ProgressWindowWatcher watcher;
    w.addPaths({path("pics"), single});
    flushAddedFiles(w.fileListContext());
    EXPECT_EQ(rows(), (std::vector<std::string>{path("pics/x.pcx"), single}));
    EXPECT_EQ(w.fileRows()->inputs().entries().size(), 2u);
}

TEST_F(MainWindowFileList, TheChooserLeadsToTheFileOrFolderDialog) {
    MainWindow& w = window();
    w.show();
    for (const bool folder : {true, false}) {
        QTimer::singleShot(0, [folder] {
            auto* chooser = qobject_cast<AddInputChooser*>(QApplication::activeModalWidget());
            ASSERT_NE(chooser, nullptr);
            (folder ? chooser->folderButton() : chooser->filesButton())->click();
        });
        w.runCommand(CmdAddInput);
    }
    // A double click on the list opens the chooser too; Escape leaves it.
    QTimer::singleShot(0, [] {
        if (QWidget* chooser = QApplication::activeModalWidget()) chooser->close();
    });
    emit w.fileList()->chooserRequested();
    ASSERT_EQ(choosers.opened.size(), 2u);  // both dialogs answered "cancel"
    EXPECT_EQ(choosers.opened[0].kind, "folder");
    EXPECT_EQ(choosers.opened[1].kind, "files");
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(MainWindowFileList, SelectOutputFolderPutsTheFolderIntoTheList) {
    MainWindow& w = window();
    choosers.folder.push_back(dir.str());
    w.runCommand(CmdSelectOutputFolder);
    EXPECT_EQ(w.outputFolderList()->currentText().toStdString(), dir.str());
    EXPECT_EQ(w.choices().request.outputFolder, dir.str());
    EXPECT_FALSE(w.outputFolderList()->itemIcon(0).isNull());
}

TEST_F(MainWindowFileList, CopyDeleteAndSelectAllActOnlyAfterTheListReportedAnEventAndWhileItHasTheFocus) {
    MainWindow& w = window();
    w.show();
    w.activateWindow();
    QApplication::processEvents();
    if (!w.isActiveWindow()) GTEST_SKIP() << "the platform gives no window the focus";
    const std::vector<std::string> files = {write("a.pcx"), write("b.pcx"), write("c.pcx")};
    w.addPaths(files);
    flushAddedFiles(w.fileListContext());
    ASSERT_EQ(rows().size(), 3u);
    w.fileList()->setFocus(Qt::OtherFocusReason);  // the window's own doing, like resetList's
    ASSERT_TRUE(w.fileList()->hasFocus());

    w.runCommand(CmdSelectAll);
    EXPECT_FALSE(w.fileList()->selectionModel()->hasSelection());  // no event of the list's yet

    // A click on the empty part of the list is the list's first event.
    QPoint below(5, w.fileList()->viewport()->height() - 3);
    QMouseEvent press(QEvent::MouseButtonPress, below, w.fileList()->viewport()->mapToGlobal(below), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.fileList()->viewport(), &press);
    ASSERT_TRUE(w.fileList()->hasReportedEvent());

    w.outputFormatList()->setFocus();
    w.runCommand(CmdSelectAll);
    w.runCommand(CmdDelete);
    EXPECT_FALSE(w.fileList()->selectionModel()->hasSelection());
    EXPECT_EQ(rows().size(), 3u);

    w.fileList()->setFocus();
    w.runCommand(CmdSelectAll);
    EXPECT_EQ(w.fileList()->selectionModel()->selectedRows().size(), 3);
    QApplication::clipboard()->clear();
    w.runCommand(CmdCopy);
    EXPECT_TRUE(QApplication::clipboard()->text().contains(QString::fromStdString(files[1])));
    // The Delete key alone in the list removes the selected rows as Ctrl+Del does.
    w.fileList()->selectionModel()->select(w.fileRows()->index(1, 0),
                                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QKeyEvent deleteKey(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(w.fileList(), &deleteKey);
    EXPECT_EQ(rows(), (std::vector<std::string>{files[0], files[2]}));
    w.runCommand(CmdSelectAll);
    w.runCommand(CmdDelete);
    EXPECT_TRUE(rows().empty());
    EXPECT_TRUE(w.fileRows()->inputs().entries().empty());
}

TEST_F(MainWindowFileList, ThePopupMenuOpensWhereTheListAsks) {
    MainWindow& w = window();
    w.show();
    emit w.fileList()->popupMenuRequested(w.mapToGlobal(QPoint(50, 120)));
    EXPECT_TRUE(w.fileListPopup()->isVisible());
    w.fileListPopup()->hide();
}

}  // namespace
}  // namespace pixalto
