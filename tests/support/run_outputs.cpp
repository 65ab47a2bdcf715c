/*
 * Helpers for tests of conversion runs. They list and read the files a run leaves in a folder, and
 * tell temporary outputs, whose names start with "pixalto" or ".pixalto", from finished ones. They
 * count deleted files the process still holds open in a folder. They also make noisy .pcx input
 * pictures with ImageMagick's convert and check finished outputs with identify. Inputs are .pcx,
 * so every other file in a folder counts as output.
 */
#include "tests/support/run_outputs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "platform/temp_files.h"
#include "tests/support/test_support.h"

namespace pixalto::test {

namespace fs = std::filesystem;

std::vector<std::string> fileNamesIn(const fs::path& folder) {
    std::vector<std::string> names;
    // Names are sorted so that comparisons do not depend on the directory's own order.
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string tempFileNameOfProcess(int pid) {
    std::string name = tempFileName();
    // Dashes on both sides keep the process id from matching inside a longer number.
    const std::string own = "-" + std::to_string(::getpid()) + "-";
    // The last occurrence is replaced: for process 77 a "-4242-" part becomes "-77-". A name
    // without this process's id is returned as it is.
    const size_t at = name.rfind(own);
    if (at == std::string::npos) return name;
    return name.replace(at, own.size(), "-" + std::to_string(pid) + "-");
}

std::map<std::string, std::string> filesBelow(const fs::path& folder) {
    std::map<std::string, std::string> files;
    // Keys are paths relative to the folder and values are whole file contents. Only regular files
    // are included.
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file()) files[fs::relative(e.path(), folder).string()] = readFile(e.path());
    return files;
}

bool isTemporaryOutput(const fs::path& file) {
    const std::string name = file.filename().string();
    return name.starts_with("pixalto") || name.starts_with(".pixalto");
}

int unnamedFilesHeldIn(const fs::path& folder) {
    // The kernel shows such a file as "FOLDER/#INODE (deleted)".
    const std::string prefix = fs::canonical(folder).string() + "/#";
    int held = 0;
    std::error_code ec;
    // Errors end the scan or skip one entry instead of throwing, and an entry whose target cannot
    // be read is not counted.
    for (const auto& e : fs::directory_iterator("/proc/self/fd", ec)) {
        const std::string target = fs::read_symlink(e.path(), ec).string();
        if (!ec && target.starts_with(prefix) && target.ends_with(" (deleted)")) ++held;
    }
    return held;
}

namespace {

// Inputs are .pcx, so any other extension is output.
bool isOutput(const fs::path& file) { return file.extension() != ".pcx"; }

}  // namespace

bool anyFinishedOutput(const fs::path& folder) {
    // A missing or unreadable folder gives false instead of throwing.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (isOutput(e.path()) && !isTemporaryOutput(e.path())) return true;
    return false;
}

void writeNoisePictures(const fs::path& folder, int count) {
    fs::create_directories(folder);
    const fs::path first = folder / "p00.pcx";
    const std::string command =
        "convert -size 1200x900 gradient:red-blue -attenuate 0.4 +noise Uniform '" + first.string() + "'";
    // On failure the ASSERT returns from this function, and no copies are made.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (int i = 1; i < count; ++i)
        fs::copy_file(first, folder / ((i < 10 ? "p0" : "p") + std::to_string(i) + ".pcx"));
}

void expectOnlyFinishedOutputs(const fs::path& folder, int total, const std::string& what) {
    int outputs = 0;
    for (const auto& e : fs::directory_iterator(folder)) {
        if (!isOutput(e.path())) continue;
        EXPECT_FALSE(isTemporaryOutput(e.path())) << what << ": " << e.path();
        // Warnings count as failures here, so a truncated picture fails as well as an unreadable
        // one.
        const std::string command = "identify -regard-warnings '" + e.path().string() + "' >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << what << ": " << e.path();
        ++outputs;
    }
    EXPECT_GE(outputs, 1) << what;
    // At least one output shows that the run got going, and fewer than total shows that it was
    // stopped before it converted everything.
    EXPECT_LT(outputs, total) << what << ": the run ended before it was disturbed";
}

}  // namespace pixalto::test
