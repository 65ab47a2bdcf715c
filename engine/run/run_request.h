#pragma once
// What a front end asks of a conversion run, before anything is worked out.
#include <optional>
#include <string>

#include "engine/run/shard_selection.h"

namespace pixalto {

struct RunRequest {
    std::string programFolder;  // relative folders are taken below it
    // The input: a folder in inputRoot, or a picture or list file in
    // inputPath. The console's checks move a file named as the input root
    // into inputPath; the desktop adds its files before the run and leaves
    // both as its last choices were.
    std::string inputRoot;
    std::string inputPath;
    std::string outputFolder;
    std::string outputExtension;  // the one name of the output format of the run
    bool consoleRun = false;
    bool debug = false;  // the console's debug lines
    // The console's runs over many machines: the part of the list this
    // process converts, and the journal it appends to and resumes from
    // (relative to the current folder; "" for none). Either one fixes every
    // file's name by its place in the list (engine/run/file_selection.h).
    std::optional<ShardSelection> shard;
    std::string journalPath;
    bool fixesNames() const { return shard.has_value() || !journalPath.empty(); }
};

}  // namespace pixalto
