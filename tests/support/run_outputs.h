#pragma once
// What a run leaves in a folder: finished outputs, and the temporary files an
// output is written under before it takes its name.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace pixalto::test {

// The names of a folder's entries, sorted.
std::vector<std::string> fileNamesIn(const std::filesystem::path& folder);

// Every file below the folder, by its path relative to the folder, with its bytes.
std::map<std::string, std::string> filesBelow(const std::filesystem::path& folder);

// A file an output is written under ("pixalto..." beside it, or a hidden
// ".pixalto-..." for the atomic writes).
bool isTemporaryOutput(const std::filesystem::path& file);

// The files without a name that this process holds open in the folder: a
// finished output that waits for its turn before it gets its name.
int unnamedFilesHeldIn(const std::filesystem::path& folder);

// A temporary file name of this machine as the process pid would make it.
std::string tempFileNameOfProcess(int pid);

// True once the folder holds a file that is not a picture to convert
// (".pcx") nor a temporary one.
bool anyFinishedOutput(const std::filesystem::path& folder);

// count copies of one 1200 x 900 picture of noise, p00.pcx to pNN.pcx: a run
// over them takes long enough to be caught in the middle.
void writeNoisePictures(const std::filesystem::path& folder, int count);

// Every file in the folder beside the pictures to convert is a finished
// output that another decoder reads in full; at least one, and fewer than
// total (the run was caught in the middle).
void expectOnlyFinishedOutputs(const std::filesystem::path& folder, int total, const std::string& what);

}  // namespace pixalto::test
