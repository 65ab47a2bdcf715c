#pragma once
// The desktop face lives in a module of its own (pixalto-desktop.so beside
// the program), loaded only when the command line hands over to the desktop,
// so that console runs never load Qt Widgets. This header is the contract
// between the program and the module; it uses no Qt type.
#include "cli/desktop_request.h"

namespace pixalto {

// The module's one exported function: runs the requested windows until they
// close and returns the process exit code.
using DesktopEntry = int (*)(const DesktopRequest& request);
inline constexpr const char* kDesktopEntry = "pixaltoDesktopMain";
// File name of the module, in the program folder.
inline constexpr const char* kDesktopModuleFile = "pixalto-desktop.so";

}  // namespace pixalto
