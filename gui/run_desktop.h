#pragma once
#include "gui/desktop_module.h"

namespace pixalto {

// Makes the QApplication, runs the requested windows and returns the exit code.
int runDesktop(const DesktopRequest& request);

}  // namespace pixalto
