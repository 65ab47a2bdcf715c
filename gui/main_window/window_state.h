#pragma once
// The main window's geometry between runs: where a saved geometry opens (made
// usable on the screens there are now) and what the shutdown writes back.
#include <vector>

#include "core/general_settings.h"
#include "gui/main_window/layout_rule.h"

namespace pixalto {

// The saved normal-state geometry: position of the window, inner size.
Box savedWindowBox(const GeneralSettings& general);

// The geometry to open with. A size below the minimum (negative ones too)
// grows to the minimum; a size larger than the screen shrinks to it; a window
// that would not show on any screen (less than a corner of 100 x 50 visible)
// is centred on the primary screen; a window partly off its screen is moved
// onto it. screens are the available areas, the primary one first.
Box usableWindowBox(Box saved, const std::vector<Box>& screens);

enum class WindowShowState { Normal, Maximized, Minimized };

// What the shutdown keeps of the window: maximised sets the flag and keeps the
// normal geometry saved before; minimised changes nothing; normal clears the
// flag and takes the current position and inner size.
void recordWindowState(GeneralSettings& general, WindowShowState state, const Box& current);

}  // namespace pixalto
