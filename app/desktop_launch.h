#pragma once
#include "gui/desktop_module.h"

namespace pixalto {

// Loads the desktop module beside the program and runs the request in it.
// A module that is missing or has no entry point gives one line on stderr;
// the answer is then 0 like every other ending of the program.
int launchDesktop(const DesktopRequest& request);

}  // namespace pixalto
