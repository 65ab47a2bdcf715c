#include "tests/support/shard_batch.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "tests/support/test_support.h"

namespace pixalto::test {

namespace fs = std::filesystem;

void writeShardBatch(const fs::path& folder, int count, int scale) {
    const fs::path bases = folder.parent_path() / (folder.filename().string() + "-bases");
    fs::create_directories(bases);
    std::vector<fs::path> pictures;
    for (int b = 0; b < 12; ++b) {
        char colour[16];
        std::snprintf(colour, sizeof colour, "#%02X%02X%02X", (b * 53) % 256, (b * 97) % 256, (b * 151) % 256);
        pictures.push_back(bases / ("b" + std::to_string(b) + ".pcx"));
        makePcx(pictures.back(), colour, std::to_string((6 + b) * scale) + "x" + std::to_string((4 + b % 5) * scale));
    }
    for (int i = 0; i < count; ++i) {
        fs::path sub = folder / ("d" + std::to_string(i / 17));
        if (i / 17 % 2 == 1) sub /= "deep";
        fs::create_directories(sub);
        const fs::path target = sub / ("pic" + std::to_string(i % 17) + ".pcx");
        fs::copy_file(pictures[static_cast<size_t>(i) % pictures.size()], target);
    }
    fs::remove_all(bases);
}

std::string sha256sumOf(const fs::path& file) {
    const std::string command = "sha256sum '" + file.string() + "' 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe) return {};
    char digest[65] = {};
    return std::fscanf(pipe.get(), "%64s", digest) == 1 ? std::string(digest) : std::string();
}

}  // namespace pixalto::test
