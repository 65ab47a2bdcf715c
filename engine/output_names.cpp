/*
 * Gives each job of a run an output path no other job has claimed. The claims sit in one
 * process-wide set behind a mutex, which startOutputNames empties at the start of a run.
 * claimOutputName numbers a taken name until it is free, then refuses a name that would overwrite
 * the job's own input or any listed input.
 */
#include "engine/output_names.h"

#include <sys/stat.h>

#include <mutex>
#include <unordered_set>

#include "engine/input_file_list.h"
#include "platform/paths.h"

namespace pixalto {
namespace {

struct ClaimedNames {
    std::mutex lock;
    std::unordered_set<std::string> paths;
};

ClaimedNames& claimedNames() {
    // A function-local static is built once, even when several threads call first.
    static ClaimedNames names;
    return names;
}

// True when both paths name one existing file (links and other spellings
// of a path included).
bool sameExistingFile(const std::string& a, const std::string& b) {
    struct stat sa {}, sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

}  // namespace

void startOutputNames() {
    std::lock_guard<std::mutex> guard(claimedNames().lock);
    claimedNames().paths.clear();
}

std::string numberedName(const std::string& path, int number) {
    const size_t nameStart = folderPart(path).size();
    const size_t dot = path.rfind('.');
    std::string suffix = "-";
    suffix += std::to_string(number);  // (not "-" + ...: GCC 12 at -O3 warns wrongly of an overlap there)
    // "dir/a.jpg" with 2 gives "dir/a-2.jpg"; with no dot after the name's start, as in
    // "dir/.cfg", the suffix goes at the end: "dir/.cfg-2".
    if (dot == std::string::npos || dot <= nameStart) return path + suffix;
    return path.substr(0, dot) + suffix + path.substr(dot);
}

std::string claimOutputName(ConversionJob& job) {
    {
        std::lock_guard<std::mutex> guard(claimedNames().lock);
        std::unordered_set<std::string>& taken = claimedNames().paths;
        std::string name = job.outputPath;
        // Numbering starts at 2. The name stays claimed even when the checks below reject it.
        for (int n = 2; taken.count(name); ++n) name = numberedName(job.outputPath, n);
        taken.insert(name);
        job.outputPath = std::move(name);
    }
    // Comparing device and inode catches links and other spellings of the input's path.
    if (job.outputPath == job.inputPath || sameExistingFile(job.outputPath, job.inputPath))
        return "output would replace its own input";
    if (inputFileList().contains(job.outputPath)) return "output would replace the input " + job.outputPath;
    return {};
}

}  // namespace pixalto
