#pragma once
// The decorations the program's fixed-size dialogs ask for: a title bar with
// a close box, nothing to minimise or maximise. (Some window managers, such
// as Openbox, add their own buttons whatever a window asks for.)
#include <Qt>

namespace pixalto {

inline Qt::WindowFlags titleAndCloseFlags() {
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
}

// A window over its owner that takes no input away from it (the conversion's
// progress window): the same decorations on a tool window.
inline Qt::WindowFlags toolWindowFlags() {
    return Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
}

// The small service windows (About, converter search, uninstall page): the
// same, with the window menu and a fixed size.
inline Qt::WindowFlags smallWindowFlags() {
    return titleAndCloseFlags() | Qt::WindowSystemMenuHint | Qt::MSWindowsFixedSizeDialogHint;
}

}  // namespace pixalto
