#include "engine/inputs/input_file_list.h"

#include <algorithm>
#include <mutex>
#include <random>

#include "core/ascii_case.h"
#include "core/format_catalogue.h"
#include "engine/inputs/input_file_list_internal.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace pixalto {

namespace {

// The extensions that the add-file rule accepts: those of the enabled input
// kinds, which the catalogue fixes for the process.
const std::vector<std::string>& acceptedExtensions() {
    static const std::vector<std::string> extensions = acceptedInputExtensions();
    return extensions;
}

}  // namespace

// An entry is live while the index still points at its position; removed
// entries stay in place (keeping the order of the others) until enough of
// them have piled up to be worth compacting.
InputFileEntry& InputFileList::lookup(const std::string& path) {
    const auto found = index_.find(path);
    if (found != index_.end()) return entries_[found->second];
    return lookup(std::string(path));
}

InputFileEntry& InputFileList::lookup(std::string&& path) {
    const auto found = index_.find(path);
    if (found != index_.end()) return entries_[found->second];
    if (removed_ > 64 && removed_ > entries_.size() / 2) compact();
    entries_.push_back(InputFileEntry{std::move(path), {}, 0});
    index_.emplace(entries_.back().path, entries_.size() - 1);
    return entries_.back();
}

void InputFileList::compact() {
    std::deque<InputFileEntry> live;
    for (size_t i = 0; i < entries_.size(); ++i) {
        const auto it = index_.find(entries_[i].path);
        if (it != index_.end() && it->second == i) live.push_back(std::move(entries_[i]));
    }
    index_.clear();
    entries_ = std::move(live);
    for (size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].path, i);
    removed_ = 0;
}

bool InputFileList::contains(const std::string& path) const { return index_.count(path) != 0; }

bool InputFileList::remove(const std::string& path) {
    if (index_.erase(path) == 0) return false;
    ++removed_;
    return true;
}

void InputFileList::clear() {
    entries_.clear();
    index_.clear();
    removed_ = 0;
}

size_t InputFileList::size() const { return index_.size(); }

std::vector<const InputFileEntry*> InputFileList::entries() const {
    std::vector<const InputFileEntry*> out;
    out.reserve(index_.size());
    for (size_t i = 0; i < entries_.size(); ++i) {
        const auto it = index_.find(entries_[i].path);
        if (it != index_.end() && it->second == i) out.push_back(&entries_[i]);
    }
    return out;
}

namespace {

// The text after the last ".", when no blank, "/" or "\\" follows it and it
// is neither the first character nor right after a folder separator.
std::string_view extensionView(std::string_view path) {
    const auto dot = path.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || path[dot - 1] == '/' || path[dot - 1] == '\\') return {};
    const std::string_view ext = path.substr(dot + 1);
    return ext.find_first_of(" /\\") == std::string_view::npos ? ext : std::string_view();
}

}  // namespace

std::string fileExtensionOf(std::string_view path) {
    return lowerAscii(extensionView(path));
}

std::string relativeFolderOf(std::string_view filePath, std::string_view rootFolder) {
    if (filePath.empty() || rootFolder.empty()) return {};
    const std::string folder = folderPart(filePath);
    // Only a root that the file's folder begins with gives a subfolder: taking
    // the root's text out of the middle of a path would name some other folder.
    if (folder.size() < rootFolder.size() || folder.compare(0, rootFolder.size(), rootFolder) != 0) return {};
    return folder.substr(rootFolder.size());
}

bool hasAcceptedExtension(std::string_view path) {
    const std::string_view ext = extensionView(path);
    if (ext.empty()) return false;
    const auto& accepted = acceptedExtensions();
    return std::any_of(accepted.begin(), accepted.end(),
                       [ext](const std::string& known) { return equalsIgnoringAsciiCase(ext, known); });
}

// The name is checked first: it costs no file-system call, and most files
// of a mixed folder fail it.
bool addInputFile(InputIntake& intake, const std::string& path) {
    return hasAcceptedExtension(path) && addInputFileOfSize(intake, path, fileSizeOf(path));
}

bool holdsLineBreak(std::string_view path) { return path.find_first_of("\r\n") != std::string_view::npos; }

bool addInputFileOfSize(InputIntake& intake, std::string path, int64_t size) {
    if (size == 0) return false;
    if (intake.refuseLineBreaks && holdsLineBreak(path)) {
        ++intake.lineBreaksRefused;
        return false;
    }
    InputFileEntry& entry = intake.list.lookup(std::move(path));
    if (entry.added == 1) return false;
    entry.relativeFolder = relativeFolderOf(entry.path, intake.inputRoot);
    entry.size = std::max<int64_t>(size, 0);
    entry.added = 1;

    if (intake.onAdded) intake.onAdded(entry.path);
    return true;
}

int32_t drawRandomNumber() {
    static std::mutex lock;
    static std::mt19937 engine{std::random_device{}()};
    std::lock_guard<std::mutex> guard(lock);
    return std::uniform_int_distribution<int32_t>(1, 99999)(engine);
}

}  // namespace pixalto
