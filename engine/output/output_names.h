#pragma once
// The names a conversion run gives its outputs: no two files of one run end
// in the same output, and no output is written over an input of the run.
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/inputs/input_file_list.h"

namespace pixalto {

// The output names of one run. Its threads claim names through one register.
class OutputNames {
public:
    // The inputs of the run, which no output may replace.
    explicit OutputNames(const InputFileList& inputs) : inputs_(inputs) {}
    OutputNames(const OutputNames&) = delete;
    OutputNames& operator=(const OutputNames&) = delete;

    // Gives outputPath its final name for this run: the name as worked out,
    // or, when an earlier file of the run got that name, the name with "-2",
    // "-3", ... before its extension. An output left by an earlier run keeps
    // being replaced. Returns why the output must not be written ("" when it
    // may): its path is its own input or another input of the run, as
    // spelled (the save refuses another name of the input itself).
    // A page of a multi-page input is claimed with its page (from 0).
    std::string claim(std::string& outputPath, const std::string& inputPath, int32_t page = 0);
    // Gives the input (its page) a name worked out before the run: claim then
    // hands it that name whatever the mask gave.
    void fixName(const std::string& inputPath, int32_t page, std::string outputPath);

private:
    const InputFileList& inputs_;
    std::mutex lock_;
    std::unordered_set<std::string> taken_;
    std::unordered_map<std::string, std::string> fixed_;  // input and page -> its output
};

// "x.png" with "-2" before the extension: "x-2.png" ("x-2" without one).
std::string numberedName(const std::string& path, int number);

}  // namespace pixalto
