#pragma once
// The update check inside the desktop: the network wait runs on a thread of
// its own while the windows keep repainting under a busy cursor; user input
// waits until the check has ended, so no other command starts meanwhile.
#include <cstdint>
#include <functional>
#include <string>

#include "config/message_boxes.h"
#include "core/general_settings.h"
#include "services/targets.h"
#include "services/update_check.h"

namespace pixalto {

// Runs work on a thread of its own and processes every event but user input
// until it ends, with a busy cursor; gives work's result.
std::string waitWhileRepainting(const std::function<std::string()>& work);

// The Help menu's "Check For a New Version": fetch, then one outcome box.
UpdateVerdict checkForUpdateInWindow(MessageBoxes& boxes, TargetOpener& opener, const FetchLimits& limits = {});

// The check at start-up, after the main window is shown: when due, the
// question, the check on Yes, and updateDate set to now whatever the answer.
bool runScheduledUpdateCheckInWindow(GeneralSettings& general, int64_t now, MessageBoxes& boxes,
                                     TargetOpener& opener);

}  // namespace pixalto
