#pragma once
// The last steps of the desktop's start-up, once the main window is shown.
#include <cstdint>
#include <string>
#include <vector>

namespace pixalto {

class MainWindow;

// The layout rule for the shown size, the files and folders a file manager's
// "Open with" passed (added as a drop of them), and the scheduled update check
// (the question when due; updateDate becomes now whatever the answer).
void finishStartUp(MainWindow& window, const std::vector<std::string>& paths, int64_t now);

}  // namespace pixalto
