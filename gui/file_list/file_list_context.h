#pragma once
// What the file list's commands work on: the window's widgets and services.
// The main window fills one of these and hands it to every command.
#include <QIcon>
#include <functional>
#include <memory>
#include <string>

#include "core/general_settings.h"
#include "engine/run/run_plan.h"
#include "engine/run/run_request.h"

class QComboBox;
class QWidget;

namespace pixalto {

class FileChoosers;
class FileListModel;
class FileListView;
class MessageBoxes;

// What the desktop's commands remember between them until New: the list or
// picture file and the input folder chosen last, the output folder, and the
// values that the next run's first file sees.
struct DesktopChoices {
    RunRequest request;
    FileSequence sequence;
};

struct FileListContext {
    QWidget* window = nullptr;           // the main window: parent of dialogs, blocked while a job runs
    DesktopSettings* settings = nullptr; // the window's settings
    DesktopChoices* choices = nullptr;   // the window's choices
    FileListModel* model = nullptr;      // the rows and their files
    FileListView* view = nullptr;        // the list showing them
    QComboBox* outputFolders = nullptr;  // the output folder list (not editable)
    QIcon folderIcon;                    // the FavFolder small icon of its entries
    MessageBoxes* boxes = nullptr;
    FileChoosers* choosers = nullptr;
    std::function<void(const std::string&)> setStatusText;
    // Posts a resize event to the main window (may be empty).
    std::function<void()> postResize;
    // Makes a run's plan from the settings and the request; empty: prepareRun.
    // A plan of another writer can stand in here, as it can for the console's
    // worker.
    std::function<std::shared_ptr<const RunPlan>(const ConversionSettings&, const RunRequest&)> preparePlan;
};

}  // namespace pixalto
