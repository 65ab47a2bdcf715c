#include "engine/output/output_names.h"

#include "platform/paths.h"

namespace pixalto {
std::string numberedName(const std::string& path, int number) {
    std::string suffix = "-";
    suffix += std::to_string(number);  // (not "-" + ...: GCC 12 at -O3 warns wrongly of an overlap there)
    return beforeExtension(path, suffix);
}

namespace {

// No path holds a zero byte, so the key of one page is never another's.
std::string fixedKey(const std::string& inputPath, int32_t page) {
    std::string key = inputPath;
    key += '\0';
    key += std::to_string(page);
    return key;
}

}  // namespace

std::string OutputNames::claim(std::string& outputPath, const std::string& inputPath, int32_t page) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (const auto it = fixed_.find(fixedKey(inputPath, page)); it != fixed_.end()) outputPath = it->second;
        std::string name = outputPath;
        for (int n = 2; taken_.count(name); ++n) name = numberedName(outputPath, n);
        taken_.insert(name);
        outputPath = std::move(name);
    }
    // An output that names its input through a link or another spelling is
    // refused by the save, which looks at the file it would replace anyway.
    if (outputPath == inputPath) return "output would replace its own input";
    if (inputs_.contains(outputPath)) return "output would replace the input " + outputPath;
    return {};
}

void OutputNames::fixName(const std::string& inputPath, int32_t page, std::string outputPath) {
    std::lock_guard<std::mutex> guard(lock_);
    fixed_[fixedKey(inputPath, page)] = std::move(outputPath);
}

}  // namespace pixalto
