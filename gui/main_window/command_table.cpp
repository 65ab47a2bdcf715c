#include "gui/main_window/command_table.h"

namespace pixalto {

namespace {

constexpr CommandInfo kCommands[] = {
    {CmdNew, "New", "Ctrl+N", "New"},
    {CmdExit, "Exit", "Alt+X", "Exit"},
    {CmdAddInput, "Select Input Files", "", "Add"},
    {CmdSelectOutputFolder, "Select Output Folder", "", "OutFolder"},
    {CmdOutputFormatOptions, "Output Format Options", "", "OutFormat"},
    {CmdImportFiles, "Import Input Files", "", "ImportFiles"},
    {CmdExportFiles, "Export Input Files", "", "ExportFiles"},
    {CmdCopy, "Copy", "Ctrl+C", "Copy"},
    {CmdDelete, "Delete", "Ctrl+Del", "Delete"},
    {CmdSelectAll, "Select All", "Ctrl+A", "SelectAll"},
    {CmdConvert, "Convert", "F5", "Convert"},
    {CmdCustomConverter, "Custom Converter", "", "CustomConverter"},
    {CmdPreferences, "Preferences", "", "Preferences"},
    {CmdManual, "Manual", "F1", "Help"},
    {CmdSendFeedback, "Send Feedback", "", "Email"},
    {CmdVisitHomepage, "Visit Homepage", "", "Web"},
    {CmdCheckForNewVersion, "Check For New Version", "", "Updates"},
    {CmdAbout, "About", "", "About"},
    {CmdPreview, "Preview", "F3", "Preview"},
};

const MenuInfo kMenus[] = {
    {"File", {CmdNew, kSeparator, CmdAddInput, CmdSelectOutputFolder, kSeparator, CmdImportFiles, CmdExportFiles,
              kSeparator, CmdExit}},
    {"Edit", {CmdCopy, CmdDelete, kSeparator, CmdSelectAll}},
    {"Converter", {CmdConvert, CmdPreview, kSeparator, CmdCustomConverter, kSeparator, CmdPreferences}},
    {"Help", {CmdManual, kSeparator, CmdSendFeedback, CmdVisitHomepage, CmdCheckForNewVersion, kSeparator, CmdAbout}},
};

constexpr int kToolBar[] = {CmdNew,    CmdAddInput, CmdSelectOutputFolder, kSeparator,       CmdPreferences,
                            kSeparator, CmdConvert,  kSeparator,            CmdManual,        CmdSendFeedback,
                            CmdVisitHomepage, CmdCheckForNewVersion};

constexpr int kPopup[] = {CmdPreview, kSeparator, CmdCopy, CmdDelete, kSeparator, CmdSelectAll};

}  // namespace

std::span<const CommandInfo> commandTable() { return kCommands; }

std::span<const MenuInfo> menuBarMenus() { return kMenus; }
std::span<const int> toolBarEntries() { return kToolBar; }
std::span<const int> fileListPopupEntries() { return kPopup; }

}  // namespace pixalto
