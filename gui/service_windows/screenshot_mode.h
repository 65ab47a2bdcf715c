#pragma once
// "-T FOLDER": the main window filled with sample rows, photographed for the
// maker's web pages as pixalto1.jpg and pixalto1x.jpg in the folder. The
// settings file is neither read nor written.
#include <string>
#include <vector>

#include "core/general_settings.h"
#include "gui/main_window/layout_rule.h"

namespace pixalto {

class MainWindow;
struct DesktopParts;

// Builds and shows the window with the settings, fills it, waits, captures
// and saves. Does nothing when the folder (the program folder when empty)
// does not exist. The exit code, always 0.
int runScreenshotMode(const std::string& folder, const DesktopParts& parts, DesktopSettings settings,
                      const std::vector<Box>& screens);

// Fills a shown window as the pictures show it: the sample rows with the
// sixth one in view, the output folder entry, and the focus passed from the
// format list over the folder list to the Convert button.
void fillScreenshotWindow(MainWindow& window, const std::vector<std::string>& rows);

}  // namespace pixalto
