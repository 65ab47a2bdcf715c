#include "engine/run/output_manifest.h"

#include <cerrno>
#include <fstream>
#include <system_error>
#include <utility>

#include "engine/run/journal.h"
#include "platform/files.h"

namespace pixalto {

namespace {

// sha256sum reads a name with a new line or a backslash only in its escaped
// form; such names are left out rather than written in a form it misreads.
bool plainName(const std::string& relative) {
    return !relative.empty() && relative.find_first_of("\n\r\\") == std::string::npos;
}

}  // namespace

OutputManifest::OutputManifest(std::string outputFolder) : folder_(std::move(outputFolder)) {
    if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
}

void OutputManifest::add(const std::string& outputPath) {
    if (outputPath.compare(0, folder_.size(), folder_) != 0) return;
    const std::string relative = outputPath.substr(folder_.size());
    if (!plainName(relative)) return;
    const std::string sum = fileSha256(outputPath);
    if (sum.empty()) return;
    std::lock_guard<std::mutex> guard(lock_);
    sums_[relative] = sum;
}

std::string OutputManifest::write() const {
    std::map<std::string, std::string> lines;
    {
        std::ifstream older(path());
        std::string line;
        while (std::getline(older, line)) {
            const size_t gap = line.find("  ");
            if (gap != 64) continue;
            const std::string relative = line.substr(gap + 2);
            if (plainName(relative) && fileSizeOf(folder_ + relative) >= 0) lines[relative] = line.substr(0, gap);
        }
    }
    {
        std::lock_guard<std::mutex> guard(lock_);
        for (const auto& [relative, sum] : sums_) lines[relative] = sum;
    }
    std::string text;
    for (const auto& [relative, sum] : lines) text += sum + "  " + relative + "\n";
    errno = 0;
    if (writeFileAtomically(path(), text)) return {};
    return "cannot write " + path() + ": " + std::error_code(errno ? errno : EIO, std::generic_category()).message();
}

}  // namespace pixalto
