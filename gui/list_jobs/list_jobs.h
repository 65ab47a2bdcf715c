#pragma once
// Importing a list file into the file list and exporting the rows to one,
// each under a small progress window that can be stopped.
#include "gui/file_list/file_list_context.h"

namespace pixalto {

// Command 9. True when a list was chosen and imported.
bool importList(FileListContext& ctx);
// Command 10. True when a file was chosen and written.
bool exportList(FileListContext& ctx);

}  // namespace pixalto
