/*
 * Creates the missing output subfolders for a job one level at a time, and returns at once when
 * the whole target already exists as a directory.
 */
#include "engine/output_folders.h"

#include <sys/stat.h>

#include "platform/paths.h"

namespace pixalto {

void makeOutputSubfoldersFor(const ConversionJob& job) {
    const std::string target = job.outputFolder + job.relativeFolder;
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return;
    std::string folder = job.outputFolder;
    size_t start = 0;
    for (size_t sep; (sep = job.relativeFolder.find(kPathSeparator, start)) != std::string::npos; start = sep + 1) {
        folder.append(job.relativeFolder, start, sep - start);
        folder.push_back(kPathSeparator);
        // Only parts followed by a separator are made, each after the levels above it.
        if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) ::mkdir(folder.c_str(), 0777);
    }
}

}  // namespace pixalto
