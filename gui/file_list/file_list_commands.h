#pragma once
// The file list's commands. Each is one function on a FileListContext; the
// window's actions, drops and tests all call these.
#include <string>
#include <vector>

#include "gui/file_list/file_list_context.h"

class QMimeData;

namespace pixalto {

class JobControl;

// The output folder rule of new rows: the first row added while the output
// folder list shows no text picks the output folder. Call once after the
// context is filled; the context must stay where it is until
// removeOutputFolderRule undoes this.
void installOutputFolderRule(FileListContext& ctx);
void removeOutputFolderRule();

// Main thread: appends the queued rows now (the end of every job and drop).
void flushAddedFiles(FileListContext& ctx);

// Add-files dialog. True when at least one file was added.
bool selectInputFiles(FileListContext& ctx);
// Add-folder dialog. True when a folder was chosen and scanned.
bool selectInputFolder(FileListContext& ctx);

// Scans the chosen inputRoot under the progress window and sets the status
// text with the control's result count (the scans of one drop add up) and
// the files refused for a line break in their names.
void scanWithProgress(FileListContext& ctx, JobControl& control);

// A status text with, when any file was refused for a line break in its
// name, how many were (the note alone for an empty status).
std::string withLineBreakNote(const std::string& status, int32_t refused);

// The paths of a drop in their order; empty unless the data holds local files.
std::vector<std::string> droppedPaths(const QMimeData& data);
// A drop on the window: folders scanned (with the progress window), files
// offered to the add-file rule, in drop order, the added count reset once.
// Returns at once when called while a drop is still being handled.
// From a dropEvent, prefer droppedPaths there and handleDroppedPaths from a
// queued call, so the drag source is not kept waiting by a long scan.
void handleDrop(FileListContext& ctx, const QMimeData& data);
void handleDroppedPaths(FileListContext& ctx, const std::vector<std::string>& paths);
// True while a drop is being handled (its scans run, the list changes).
bool handlingDrop();

// Output-folder dialog (command 7).
void selectOutputFolder(FileListContext& ctx);
// Fills the output folder list from the recent folders and selects
// outputFolder (or the first entry). Unchanged while there are none.
void refillOutputFolders(FileListContext& ctx);
// The user chose an entry of the output folder list: it becomes outputFolder.
void takeOutputFolderFromList(FileListContext& ctx);

// Commands 11, 12, 13 (their focus rule is fileListCommandsActive).
void copySelectedRows(FileListContext& ctx);
void removeSelectedRows(FileListContext& ctx);
void selectAllRows(FileListContext& ctx);

// Command 0's part: no rows, nothing queued.
void clearRows(FileListContext& ctx);

}  // namespace pixalto
