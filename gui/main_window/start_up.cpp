#include "gui/main_window/start_up.h"

#include "gui/main_window/main_window.h"
#include "gui/service_windows/update_windows.h"

namespace pixalto {

void finishStartUp(MainWindow& window, const std::vector<std::string>& paths, int64_t now) {
    window.applyLayout();
    window.addPaths(paths);
    runScheduledUpdateCheckInWindow(window.settings().general, now, window.parts().boxes, window.parts().opener);
}

}  // namespace pixalto
