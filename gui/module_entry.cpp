// Entry point of the desktop module (pixalto-desktop.so), the one symbol the
// module exports.
#include "gui/desktop_module.h"
#include "gui/run_desktop.h"

extern "C" __attribute__((visibility("default"))) int pixaltoDesktopMain(const pixalto::DesktopRequest& request) {
    return pixalto::runDesktop(request);
}
