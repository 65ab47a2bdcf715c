#pragma once
// A batch for runs over many machines: pictures in subfolders whose names
// repeat, so that outputs collide when the subfolders are not kept.
#include <filesystem>
#include <string>

namespace pixalto::test {

// count small pictures below the folder, seventeen to a folder:
// "d<i / 17>/pic<i % 17>.pcx" (in "d<i / 17>/deep/" for odd folders), each
// one a copy of one of twelve
// pictures of different colours and sizes (scale times 6 x 4 to 17 x 8
// pixels: a larger scale makes a slower batch).
void writeShardBatch(const std::filesystem::path& folder, int count, int scale = 1);

// The SHA-256 of the file as sha256sum gives it ("" when it cannot be run).
std::string sha256sumOf(const std::filesystem::path& file);

}  // namespace pixalto::test
