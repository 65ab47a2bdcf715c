#pragma once
// The output subfolders that keep an input's place below its root.
#include <mutex>
#include <string>
#include <unordered_set>
#include <utility>

namespace pixalto {

// Creates outputFolder + relativeFolder, part by part.
void makeOutputSubfoldersFor(const std::string& outputFolder, const std::string& relativeFolder);

// The subfolders one run has made sure of: each is looked up (and made)
// once per run, not once per file; the run's threads share it.
class OutputFolders {
public:
    explicit OutputFolders(std::string outputFolder) : outputFolder_(std::move(outputFolder)) {}
    OutputFolders(const OutputFolders&) = delete;
    OutputFolders& operator=(const OutputFolders&) = delete;

    // makeOutputSubfoldersFor the run's output folder, the first time the
    // relative folder is asked for.
    void makeFor(const std::string& relativeFolder);

private:
    const std::string outputFolder_;
    std::mutex lock_;
    std::unordered_set<std::string> made_;
};

}  // namespace pixalto
