#pragma once
// The desktop face lives in a module of its own (pixalto-desktop.so beside
// the program), loaded only when the command line hands over to the desktop,
// so that console runs never load Qt Widgets. This header is the contract
// between the program and the module; it uses no Qt type.
#include <string>
#include <vector>

namespace pixalto {

// What the command line asks the desktop to do.
struct DesktopRequest {
    enum class Mode { MainWindow, UninstallPage, Screenshots };
    Mode mode = Mode::MainWindow;
    std::vector<std::string> paths;   // bare paths to add as a drop would ("Open with")
    std::string screenshotFolder;     // folder given with "-T"
};

// The module's one exported function: runs the requested windows until they
// close and returns the process exit code.
using DesktopEntry = int (*)(const DesktopRequest& request);
inline constexpr const char* kDesktopEntry = "pixaltoDesktopMain";
// File name of the module, in the program folder.
inline constexpr const char* kDesktopModuleFile = "pixalto-desktop.so";

}  // namespace pixalto
