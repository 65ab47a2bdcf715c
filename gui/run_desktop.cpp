#include "gui/run_desktop.h"

#include <cstdio>

namespace pixalto {

int runDesktop(const DesktopRequest&) {
    std::fprintf(stderr, "This build of Pixalto has no desktop interface.\n");
    return 0;
}

}  // namespace pixalto
