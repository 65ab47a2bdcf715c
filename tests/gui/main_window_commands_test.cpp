// The commands of the main window: one QAction per command shared by menu,
// toolbar and shortcut, and what each command does.
#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QTreeView>

#include "gui/main_window/command_table.h"
#include "gui/preferences/preferences_dialog.h"
#include "services/targets.h"
#include "tests/gui/main_window_fixture.h"

namespace pixalto {
namespace {

using MainWindowCommands = test::MainWindowTest;

std::string entryText(QAction* a) { return a->isSeparator() ? "-" : a->text().toStdString(); }

std::vector<std::string> texts(const QList<QAction*>& actions) {
    std::vector<std::string> out;
    for (QAction* a : actions) out.push_back(entryText(a));
    return out;
}

TEST_F(MainWindowCommands, EachCommandIsOneActionWithItsTextShortcutAndIcon) {
    MainWindow& w = window();
    const std::map<int, std::string> shortcuts = {{CmdNew, "Ctrl+N"}, {CmdExit, "Alt+X"},   {CmdCopy, "Ctrl+C"},
                                                  {CmdDelete, "Ctrl+Del"}, {CmdSelectAll, "Ctrl+A"},
                                                  {CmdConvert, "F5"},  {CmdManual, "F1"},
                                                  {CmdPreview, "F3"}};
    for (const CommandInfo& c : commandTable()) {
        QAction* a = w.action(c.number);
        ASSERT_NE(a, nullptr) << c.number;
        EXPECT_EQ(a->text().toStdString(), languageText("Menu", c.key));
        EXPECT_EQ(a->toolTip(), a->text());
        EXPECT_FALSE(a->icon().isNull()) << c.number;
        const auto it = shortcuts.find(c.number);
        EXPECT_EQ(a->shortcut().toString().toStdString(), it == shortcuts.end() ? "" : it->second) << c.number;
    }
    EXPECT_EQ(w.action(1), nullptr);
    EXPECT_EQ(w.action(26), nullptr);
    EXPECT_EQ(w.action(CmdAddInput)->text().toStdString(), "Add Input Files...");
    EXPECT_EQ(w.action(CmdVisitHomepage)->text().toStdString(), "Visit the Program's Homepage");
}

TEST_F(MainWindowCommands, MenusToolbarAndPopupShareTheActions) {
    MainWindow& w = window();
    const QList<QAction*> menus = w.menuBar()->actions();
    ASSERT_EQ(menus.size(), 4);
    EXPECT_EQ(texts(menus), (std::vector<std::string>{"File", "Edit", "Converter", "Help"}));
    EXPECT_EQ(texts(menus[0]->menu()->actions()),
              (std::vector<std::string>{"New", "-", "Add Input Files...", "Select Output Folder...", "-",
                                        "Import Files...", "Export Files...", "-", "Exit"}));
    EXPECT_EQ(texts(menus[1]->menu()->actions()), (std::vector<std::string>{"Copy", "Delete", "-", "Select All"}));
    EXPECT_EQ(texts(menus[2]->menu()->actions()),
              (std::vector<std::string>{"Convert", "Preview...", "-", "Find a File Converter...", "-",
                                        "Preferences..."}));
    EXPECT_EQ(texts(menus[3]->menu()->actions()),
              (std::vector<std::string>{"User Manual...", "-", "Send Feedback", "Visit the Program's Homepage",
                                        "Check For a New Version", "-", "About..."}));
    EXPECT_EQ(texts(w.toolBar()->actions()),
              (std::vector<std::string>{"New", "Add Input Files...", "Select Output Folder...", "-", "Preferences...",
                                        "-", "Convert", "-", "User Manual...", "Send Feedback",
                                        "Visit the Program's Homepage", "Check For a New Version"}));
    EXPECT_EQ(texts(w.fileListPopup()->actions()),
              (std::vector<std::string>{"Preview...", "-", "Copy", "Delete", "-", "Select All"}));

    // the very same objects
    EXPECT_EQ(menus[0]->menu()->actions()[0], w.action(CmdNew));
    EXPECT_EQ(w.toolBar()->actions()[0], w.action(CmdNew));
    EXPECT_EQ(w.fileListPopup()->actions()[2], menus[1]->menu()->actions()[0]);
    EXPECT_EQ(w.fileListPopup()->actions()[0], menus[2]->menu()->actions()[1]);
    EXPECT_EQ(w.toolBar()->actions()[6], menus[2]->menu()->actions()[0]);
}

TEST_F(MainWindowCommands, TheToolbarFollowsTheIconSizeAndIsBuiltAgainOnlyAsAsked) {
    settings_.general.uiSize = 3;
    MainWindow& w = window();
    EXPECT_EQ(w.toolBar()->iconSize(), QSize(40, 40));
    EXPECT_FALSE(w.toolBar()->isMovable());

    w.settings().general.uiSize = 1;
    w.interfaceRefresh = 2;
    w.applyPreferences(-1);
    EXPECT_EQ(w.toolBar()->iconSize(), QSize(24, 24));
    EXPECT_EQ(pictures.reloads, 1);
    EXPECT_EQ(w.interfaceRefresh, 0);

    w.interfaceRefresh = 1;
    w.applyPreferences(15);
    EXPECT_EQ(pictures.reloads, 2);
    EXPECT_EQ(w.outputFormatList()->currentIndex(), 15);
    EXPECT_EQ(w.settings().conversion.outputFormat, "png");
    EXPECT_FALSE(w.outputFormatList()->itemIcon(0).isNull());

    w.applyPreferences(-1);  // nothing to refresh
    EXPECT_EQ(pictures.reloads, 2);
}

TEST_F(MainWindowCommands, HelpEntriesOpenTheirTargets) {
    MainWindow& w = window();
    w.runCommand(CmdManual);
    w.runCommand(CmdSendFeedback);
    w.runCommand(CmdVisitHomepage);
    EXPECT_EQ(opener.opened, (std::vector<std::string>{manualTarget(), feedbackMailTarget(), homepageTarget()}));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(MainWindowCommands, OptionsAndPreferencesOpenTheDialogOnTheirPages) {
    MainWindow& w = window();
    std::vector<int> pages;
    // Notes the page the dialog opens on and closes it like Cancel.
    QTimer closer;
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* dialog = dynamic_cast<PreferencesDialog*>(top); dialog && dialog->isVisible()) {
                pages.push_back(dialog->currentPage());
                dialog->reject();
            }
    });
    closer.start();
    w.runCommand(CmdOutputFormatOptions);
    w.runCommand(CmdPreferences);
    EXPECT_EQ(pages, (std::vector<int>{kOutputPage, kGeneralPage}));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(MainWindowCommands, ConvertChecksTheListFirst) {
    MainWindow& w = window();
    w.runCommand(CmdConvert);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].icon, BoxIcon::Warning);
    EXPECT_EQ(boxes.shown[0].text, "No input file(s) found. Please, add valid file(s) and try again!");
    EXPECT_EQ(w.statusField()->text(), "Conversion stopped");
}

TEST_F(MainWindowCommands, NewEmptiesTheListAndTheOutputFolderAndSaysReady) {
    settings_.general.recentOutFolders = "/out/one\t/out/two";
    MainWindow& w = window();
    w.show();
    EXPECT_EQ(w.outputFolderList()->count(), 2);
    EXPECT_EQ(w.outputFolderList()->currentText(), "");
    EXPECT_EQ(w.statusField()->text(), "Ready");

    w.outputFolderList()->setCurrentIndex(1);
    emit w.outputFolderList()->activated(1);
    EXPECT_EQ(w.choices().request.outputFolder, "/out/two");
    w.setStatusText("Import complete, new files added: 3");
    w.outputFormatList()->setFocus();
    w.preferencesStartPage = 3;

    w.runCommand(CmdNew);
    EXPECT_EQ(w.statusField()->text(), "Ready");
    EXPECT_EQ(w.outputFolderList()->currentText(), "");
    EXPECT_EQ(w.outputFolderList()->count(), 2);
    EXPECT_EQ(w.choices().request.outputFolder, "");
    EXPECT_EQ(w.fileList()->model()->rowCount(), 0);
    EXPECT_EQ(w.preferencesStartPage, 0);
    EXPECT_EQ(w.focusWidget(), w.fileList());
}

TEST_F(MainWindowCommands, WithoutRecentFoldersTheOutputFolderListHoldsOneEmptyEntry) {
    MainWindow& w = window();
    ASSERT_EQ(w.outputFolderList()->count(), 1);
    EXPECT_EQ(w.outputFolderList()->itemText(0), "");
    EXPECT_FALSE(w.outputFolderList()->isEditable());
}

TEST_F(MainWindowCommands, TheFormatListShowsEveryOutputFormatAndFollowsTheSetting) {
    settings_.conversion.outputFormat = "jpg";
    MainWindow& w = window();
    QComboBox* formats = w.outputFormatList();
    const std::vector<std::string>& extensions = outputExtensions();
    ASSERT_EQ(formats->count(), static_cast<int>(extensions.size()));
    for (int i = 0; i < formats->count(); ++i) {  // in the order of the format table
        const std::string& ext = extensions[static_cast<size_t>(i)];
        EXPECT_EQ(formats->itemText(i).toStdString(), outputFormatLabel(ext)) << i;
        EXPECT_EQ(formats->itemData(i).toInt(), i) << ext;
    }
    EXPECT_TRUE(formats->itemText(0).startsWith("BMP ("));
    EXPECT_EQ(formats->currentText().toStdString(), outputFormatLabel("jpg"));
    EXPECT_FALSE(formats->isEditable());

    const int tiff = formats->findText(QString::fromStdString(outputFormatLabel("tiff")));
    ASSERT_GE(tiff, 0);
    formats->setCurrentIndex(tiff);
    EXPECT_EQ(w.settings().conversion.outputFormat, "tiff");

    settings_.conversion.outputFormat = "JPG";  // not an extension of the table: the first entry
    MainWindow& other = window();
    EXPECT_EQ(other.outputFormatList()->currentIndex(), 0);
    EXPECT_EQ(other.settings().conversion.outputFormat, "bmp");
}

}  // namespace
}  // namespace pixalto
