#pragma once
// The files queued for conversion, keyed by full path exactly as added and
// walked in the order in which they were added.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pixalto {

struct InputFileEntry {
    std::string path;
    std::string relativeFolder;  // subfolder below the input root, ending with "/", or ""
    int64_t size = 0;            // bytes, as the add-file rule found them
    int32_t added = 0;
};

class InputFileList {
public:
    // Entry for the path, created empty when missing.
    InputFileEntry& lookup(const std::string& path);
    InputFileEntry& lookup(std::string&& path);
    bool contains(const std::string& path) const;
    bool remove(const std::string& path);
    void clear();
    size_t size() const;
    // Entries in the order they were added (removed entries skipped).
    std::vector<const InputFileEntry*> entries() const;

private:
    void compact();

    // A deque keeps every entry at its place, so the index can key on views
    // of the entries' own paths.
    std::deque<InputFileEntry> entries_;
    std::unordered_map<std::string_view, size_t> index_;
    size_t removed_ = 0;
};

// Where the add-file rule puts what it accepts: the list of the front end,
// the folder below which the files keep their subfolders, and whoever shows
// each newly added file (the desktop's rows; empty on the console).
struct InputIntake {
    InputFileList& list;
    std::string inputRoot;
    std::function<void(const std::string& path)> onAdded;
    // Told of each folder a scan could not list (it is left out), with the
    // reason ("Permission denied"); empty for nobody.
    std::function<void(const std::string& folder, const std::string& reason)> onUnreadableFolder = {};
    // Set: a name holding a line break is refused (the desktop keeps lists
    // of one path a line, which could not hold it) and counted here, on the
    // thread that adds.
    bool refuseLineBreaks = false;
    int32_t lineBreaksRefused = 0;
};

// True when the path holds a line feed or a carriage return.
bool holdsLineBreak(std::string_view path);

// The one add-file rule. True when the path was added.
bool addInputFile(InputIntake& intake, const std::string& path);

// Subfolder of a file below a root folder ("" when either is empty or the
// root does not occur in the file's folder).
std::string relativeFolderOf(std::string_view filePath, std::string_view rootFolder);

// Lower-case extension of a path, or "" when it has none.
std::string fileExtensionOf(std::string_view path);

}  // namespace pixalto
