// What each command of the main window does. Menu entries, toolbar buttons,
// the popup menu and the shortcuts all end here.
#include <QApplication>

#include "gui/conversion_run/conversion_run.h"
#include "gui/file_list/file_list_commands.h"
#include "gui/file_list/file_list_view.h"
#include "gui/list_jobs/list_jobs.h"
#include "gui/main_window/add_input_chooser.h"
#include "gui/main_window/command_table.h"
#include "gui/main_window/main_window.h"
#include "gui/preferences/preferences_dialog.h"
#include "gui/preview/open_preview.h"
#include "gui/service_windows/about_box.h"
#include "gui/service_windows/converter_search.h"
#include "gui/service_windows/update_windows.h"
#include "platform/locations.h"

namespace pixalto {

namespace {

using Behaviour = void (*)(MainWindow&);

void addInput(MainWindow& window) {
    switch (askInputKind(window.parts().pictures.tables(), &window)) {
    case InputChoice::Files: selectInputFiles(window.fileListContext()); break;
    case InputChoice::Folder: selectInputFolder(window.fileListContext()); break;
    case InputChoice::None: break;
    }
    window.activateWindow();
    window.setFocus();
}

// The preferences dialog on the main window's start page; OK and Defaults
// hand the new settings to the window.
void openPreferences(MainWindow& window) {
    PreferencesContext context(window.settings().conversion, window.settings().general, window.parts().boxes,
                               settingsFilePath());
    context.preferencesStartPage = window.preferencesStartPage;
    context.themes = themePacks();
    const auto icon = window.parts().pictures.tables().small.find("New");
    if (icon != window.parts().pictures.tables().small.end()) context.formatIcon = QIcon(icon->second);
    context.applyPreferences = [&window, &context](int outputFormat) {
        window.interfaceRefresh = context.interfaceRefresh;
        window.applyPreferences(outputFormat);
    };
    showPreferences(&window, context);
    window.preferencesStartPage = context.preferencesStartPage;
}

// The Help menu's windows over the main window, which is disabled while they are open.
void showAboutBox(MainWindow& window) {
    showAbout(&window, window.parts().pictures.tables().banner, window.parts().opener);
}

void searchConverter(MainWindow& window) {
    openConverterSearch(&window, window.parts().boxes, window.parts().opener);
}

// "Check For a New Version": without the question and without touching updateDate.
void checkForNewVersion(MainWindow& window) { checkForUpdateInWindow(window.parts().boxes, window.parts().opener); }

// Copy, Delete and Select All act only while the file list may take them.
void onRows(MainWindow& window, void (*command)(FileListContext&)) {
    if (fileListCommandsActive(*window.fileList())) command(window.fileListContext());
}

struct CommandBehaviour {
    Command number;
    Behaviour run;
};

const CommandBehaviour kBehaviours[] = {
    {CmdNew, [](MainWindow& w) { w.resetList(); }},
    {CmdExit, [](MainWindow& w) { w.close(); }},
    {CmdAddInput, addInput},
    {CmdSelectOutputFolder, [](MainWindow& w) { selectOutputFolder(w.fileListContext()); }},
    {CmdImportFiles, [](MainWindow& w) { importList(w.fileListContext()); }},
    {CmdExportFiles, [](MainWindow& w) { exportList(w.fileListContext()); }},
    {CmdCopy, [](MainWindow& w) { onRows(w, copySelectedRows); }},
    {CmdDelete, [](MainWindow& w) { onRows(w, removeSelectedRows); }},
    {CmdSelectAll, [](MainWindow& w) { onRows(w, selectAllRows); }},
    {CmdOutputFormatOptions,
     [](MainWindow& w) {
         w.preferencesStartPage = 3;
         openPreferences(w);
     }},
    {CmdConvert, [](MainWindow& w) { startConversion(w.fileListContext(), w.settings().conversion.outputFormat); }},
    {CmdCustomConverter, searchConverter},
    {CmdPreferences,
     [](MainWindow& w) {
         w.preferencesStartPage = 0;
         openPreferences(w);
     }},
    {CmdManual, [](MainWindow& w) { w.parts().opener.openTarget(manualTarget()); }},
    {CmdSendFeedback, [](MainWindow& w) { w.parts().opener.openTarget(feedbackMailTarget()); }},
    {CmdVisitHomepage, [](MainWindow& w) { w.parts().opener.openTarget(homepageTarget()); }},
    {CmdCheckForNewVersion, checkForNewVersion},
    {CmdAbout, showAboutBox},
    {CmdPreview, [](MainWindow& w) { openPreview(w); }},
};

}  // namespace

void MainWindow::runCommand(int number) {
    for (const CommandBehaviour& behaviour : kBehaviours)
        if (behaviour.number == number) {
            behaviour.run(*this);
            return;
        }
}

}  // namespace pixalto
