#pragma once
// The desktop's main window: menu bar, toolbar, the file list with the output
// folder and format lists, the Convert button and the status bar. Every
// command is one QAction; what a command does is runCommand.
#include <QMainWindow>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "config/message_boxes.h"
#include "core/general_settings.h"
#include "gui/file_list/file_choosers.h"
#include "gui/file_list/file_list_context.h"
#include "gui/main_window/desktop_pictures.h"
#include "gui/main_window/layout_rule.h"
#include "gui/progress/job_in_progress.h"
#include "services/targets.h"

class QAction;
class QComboBox;
class QLabel;
class QToolBar;
class QToolButton;

namespace pixalto {

class FileListModel;
class FileListView;

// What the window reports through and opens with.
struct DesktopParts {
    MessageBoxes& boxes;
    TargetOpener& opener;
    DesktopPictures& pictures;
    FileChoosers* choosers = nullptr;  // null: Qt's file dialogs
};

class MainWindow : public QMainWindow, public JobHost {
    Q_OBJECT
public:
    // Builds the whole window, hidden, with its settings, at the geometry of
    // the settings made usable on the given screens (available areas,
    // primary first).
    MainWindow(const DesktopParts& parts, DesktopSettings settings, const std::vector<Box>& screens);
    ~MainWindow() override;

    // Adds files and folders as a drop of them would.
    void addPaths(const std::vector<std::string>& paths);

    // The behaviour of a command number; numbers not in the table do nothing.
    void runCommand(int number);
    QAction* action(int number) const;

    // Command 0: the list emptied, the choices reset, "Ready", the list focused.
    void resetList();
    // After the preferences dialog's OK or Defaults: pictures and lists renewed
    // as interfaceRefresh says, the chosen format selected.
    void applyPreferences(int preferencesFormatIndex);
    void setStatusText(const std::string& text);
    // Runs the layout rule for the window's current size.
    void applyLayout();

    // Shared with the preferences dialog.
    int preferencesStartPage = 0;
    int interfaceRefresh = 0;  // 1: the theme changed, 2: only the toolbar icon size

    // While a run goes on: the working area and the toolbar take no input,
    // and of the commands only Exit stays (it asks to stop the run).
    void holdForJob(bool held) override;

    // The window's state and normal geometry as the shutdown keeps them.
    void recordWindowState(GeneralSettings& general) const;

    // The window's current settings: the preferences change them, the
    // desktop saves them when it ends.
    DesktopSettings& settings() { return settings_; }
    const DesktopSettings& settings() const { return settings_; }
    // What the commands remember between them until New.
    DesktopChoices& choices() { return choices_; }

    // The parts tests and the other windows work with.
    FileListView* fileList() const { return fileList_; }
    FileListModel* fileRows() const { return rows_; }
    FileListContext& fileListContext() { return fileListContext_; }
    QComboBox* outputFolderList() const { return outputFolderList_; }
    QComboBox* outputFormatList() const { return outputFormatList_; }
    QToolButton* convertButton() const { return convertButton_; }
    QLabel* statusField() const { return statusField_; }
    QToolBar* toolBar() const { return toolBar_; }
    QWidget* container() const { return container_; }
    QMenu* fileListPopup() const { return popup_; }
    int menuBarHeight() const;
    int toolBarHeight() const;
    int statusBarHeight() const;
    const DesktopParts& parts() const { return parts_; }

signals:
    // The window has closed (Exit, Alt+X or the close box) and its state is
    // recorded. During a run, a close asks the run's stop question first,
    // and after a Yes the window closes once the run has ended.
    void closed();
    // The preferences' OK or Defaults, or another output format, changed
    // what a run would write.
    void settingsChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildActions();
    void buildMenuBar();
    void buildToolBar();
    void buildSmallToolBars();
    void buildWorkingArea();
    void applyPictures();
    void fillOutputFormats();
    void takeOutputFormat(int index);  // the format of an entry becomes the output format
    void refillOutputFolderList();
    void connectFileList();
    QIcon commandIcon(const char* name) const;

    DesktopParts parts_;
    DesktopSettings settings_;
    DesktopChoices choices_;
    std::map<int, QAction*> actions_;
    QToolBar* toolBar_ = nullptr;
    QLabel* statusField_ = nullptr;
    QWidget* container_ = nullptr;
    std::unique_ptr<FileChoosers> ownChoosers_;
    FileListModel* rows_ = nullptr;
    FileListView* fileList_ = nullptr;
    FileListContext fileListContext_;
    QLabel* outputFolderLabel_ = nullptr;
    QComboBox* outputFolderList_ = nullptr;
    QToolBar* outputFolderBar_ = nullptr;
    QLabel* outputFormatLabel_ = nullptr;
    QComboBox* outputFormatList_ = nullptr;
    QToolBar* optionsBar_ = nullptr;
    QToolButton* convertButton_ = nullptr;
    QMenu* popup_ = nullptr;
};

}  // namespace pixalto
