#pragma once
// The output subfolders that keep an input's place below its root.
#include <string>

namespace pixalto {

// Creates outputFolder + relativeFolder, part by part.
void makeOutputSubfoldersFor(const std::string& outputFolder, const std::string& relativeFolder);

}  // namespace pixalto
