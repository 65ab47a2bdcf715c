#pragma once
// The commands of the main window: menu entries, toolbar buttons, the file
// list's popup menu and the keyboard shortcuts all raise a command number.
#include <initializer_list>
#include <span>

namespace pixalto {

enum Command : int {
    CmdNew = 0,
    CmdExit = 3,
    CmdAddInput = 4,
    CmdSelectOutputFolder = 7,
    CmdOutputFormatOptions = 8,
    CmdImportFiles = 9,
    CmdExportFiles = 10,
    CmdCopy = 11,
    CmdDelete = 12,
    CmdSelectAll = 13,
    CmdConvert = 14,
    CmdCustomConverter = 16,
    CmdPreferences = 17,
    CmdManual = 18,
    CmdSendFeedback = 21,
    CmdVisitHomepage = 22,
    CmdCheckForNewVersion = 23,
    CmdAbout = 24,
    CmdPreview = 25,
};

struct CommandInfo {
    Command number;
    const char* key;       // key in the language group "Menu"
    const char* shortcut;  // portable key sequence text, "" for none
    const char* icon;      // name in the small-icon and toolbar tables
};

// Every command, in the order of its number.
std::span<const CommandInfo> commandTable();

// Menus, toolbar and popup menu as sequences of command numbers;
// kSeparator marks a divider.
inline constexpr int kSeparator = -1;
struct MenuInfo {
    const char* key;  // key in the language group "Menu"
    std::initializer_list<int> entries;
};
std::span<const MenuInfo> menuBarMenus();
std::span<const int> toolBarEntries();
std::span<const int> fileListPopupEntries();

}  // namespace pixalto
