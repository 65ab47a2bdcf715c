#pragma once
// What the file list's commands work on: the window's widgets and services.
// The main window fills one of these and hands it to every command.
#include <QIcon>
#include <functional>
#include <string>

class QComboBox;
class QWidget;

namespace pixalto {

class FileChoosers;
class FileListModel;
class FileListView;
class MessageBoxes;

struct FileListContext {
    QWidget* window = nullptr;          // the main window: parent of dialogs, blocked while a job runs
    FileListModel* model = nullptr;     // the rows
    FileListView* view = nullptr;       // the list showing them
    QComboBox* outputFolders = nullptr; // the output folder list (not editable)
    QIcon folderIcon;                   // the FavFolder small icon of its entries
    MessageBoxes* boxes = nullptr;
    FileChoosers* choosers = nullptr;
    std::function<void(const std::string&)> setStatusText;
    // Posts a resize event to the main window (may be empty).
    std::function<void()> postResize;
};

}  // namespace pixalto
