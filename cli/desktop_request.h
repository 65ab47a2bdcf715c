#pragma once
// What the command line hands over to the desktop face when it leaves the
// work to the windows: the main window (with the files and folders a file
// manager's "Open with" passed), the uninstall page or the screenshot mode.
#include <string>
#include <vector>

namespace pixalto {

struct DesktopRequest {
    enum class Mode { MainWindow, UninstallPage, Screenshots };
    Mode mode = Mode::MainWindow;
    std::vector<std::string> paths;   // bare paths to add as a drop would ("Open with")
    std::string screenshotFolder;     // folder given with "-T"
    // Lets go of the single-instance guard at the end of the orderly shutdown
    // (set by the program; null when nothing holds a guard).
    void (*releaseInstanceGuard)() = nullptr;
};

}  // namespace pixalto
