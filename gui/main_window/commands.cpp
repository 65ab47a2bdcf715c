// What each command of the main window does. Menu entries, toolbar buttons,
// the popup menu and the shortcuts all end here.
#include <QApplication>

#include "config/language_table.h"
#include "core/run_state.h"
#include "gui/conversion_run/conversion_run.h"
#include "gui/file_list/file_list_commands.h"
#include "gui/file_list/file_list_view.h"
#include "gui/list_jobs/list_jobs.h"
#include "gui/main_window/add_input_chooser.h"
#include "gui/main_window/command_table.h"
#include "gui/main_window/main_window.h"
#include "gui/preferences/preferences_dialog.h"
#include "platform/locations.h"

namespace pixalto {

namespace {

using Behaviour = void (*)(MainWindow&);

// Parts of the desktop still being built say so in a plain box.
void notYet(MainWindow& window, Command number) {
    const CommandInfo* command = findCommand(number);
    window.parts().boxes.showInfo(languageText("Menu", command->key), "This part of Pixalto is not finished yet.");
}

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
    PreferencesContext context(conversionSettings(), generalSettings(), window.parts().boxes, settingsFilePath());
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
    {CmdConvert, [](MainWindow& w) { startConversion(w.fileListContext(), conversionSettings().outputFormat); }},
    {CmdCustomConverter, [](MainWindow& w) { notYet(w, CmdCustomConverter); }},
    {CmdPreferences,
     [](MainWindow& w) {
         w.preferencesStartPage = 0;
         openPreferences(w);
     }},
    {CmdManual, [](MainWindow& w) { w.parts().opener.openTarget(manualTarget()); }},
    {CmdSendFeedback, [](MainWindow& w) { w.parts().opener.openTarget(feedbackMailTarget()); }},
    {CmdVisitHomepage, [](MainWindow& w) { w.parts().opener.openTarget(homepageTarget()); }},
    {CmdCheckForNewVersion, [](MainWindow& w) { notYet(w, CmdCheckForNewVersion); }},
    {CmdAbout, [](MainWindow& w) { notYet(w, CmdAbout); }},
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
