#include "engine/output/output_folders.h"

#include <sys/stat.h>

#include "platform/paths.h"

namespace pixalto {

void makeOutputSubfoldersFor(const std::string& outputFolder, const std::string& relativeFolder) {
    const std::string target = outputFolder + relativeFolder;
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return;
    std::string folder = outputFolder;
    size_t start = 0;
    for (size_t sep; (sep = relativeFolder.find(kPathSeparator, start)) != std::string::npos; start = sep + 1) {
        folder.append(relativeFolder, start, sep - start);
        folder.push_back(kPathSeparator);
        if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) ::mkdir(folder.c_str(), 0777);
    }
}

void OutputFolders::makeFor(const std::string& relativeFolder) {
    // Held while the folder is made, so that no file of another thread is
    // saved into it before it exists.
    std::lock_guard<std::mutex> guard(lock_);
    if (made_.count(relativeFolder)) return;
    makeOutputSubfoldersFor(outputFolder_, relativeFolder);
    made_.insert(relativeFolder);
}

}  // namespace pixalto
