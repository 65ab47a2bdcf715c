#include "engine/run/file_selection.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "core/ascii_case.h"
#include "engine/naming/filename_mask.h"
#include "engine/output/output_names.h"
#include "engine/run/source_pages.h"

namespace pixalto {
namespace {

bool names(const std::string& text, std::string_view placeholder) {
    return findIgnoringAsciiCase(text, placeholder) != std::string_view::npos;
}

// splitmix64: a well-mixed 64-bit value for each input of the seed.
uint64_t mixed(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

}  // namespace

std::string fixedNamingRefusal(const RunPlan& plan) {
    const ConversionSettings& s = plan.settings;
    for (const std::string_view size : {"%width%", "%height%"})
        if (names(s.filenameMask, size)) return "the filename mask names the picture's size (" + std::string(size) + ")";
    if (plan.automaticDepth && names(s.filenameMask, "%bpp%"))
        return "the filename mask names the depth (%bpp%), which is chosen for each picture in automatic mode";
    if (plan.automaticDepth && s.doWatermark == 1 && names(s.wmText, "%bpp%"))
        return "the watermark text shows the depth of the file before (%bpp%) in automatic mode";
    return {};
}

uint64_t listSeedOf(const std::vector<const InputFileEntry*>& entries) {
    uint64_t hash = 0xCBF29CE484222325ull;  // FNV-1a over the paths, each ended by a zero byte
    for (const InputFileEntry* entry : entries) {
        for (const char c : entry->path) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
        hash = hash * 0x100000001B3ull;
    }
    return hash;
}

int32_t seededRandomNumber(uint64_t listSeed, size_t place) {
    return static_cast<int32_t>(mixed(listSeed ^ mixed(place)) % 99999u) + 1;
}

FileSelection selectShardFiles(const RunPlan& plan, const InputFileList& inputs, ShardSelection shard,
                               int64_t localNow) {
    const std::vector<const InputFileEntry*> entries = inputs.entries();
    const uint64_t seed = listSeedOf(entries);
    const ConversionSettings& s = plan.settings;
    std::unordered_set<std::string> taken;
    taken.reserve(entries.size());
    std::unordered_map<std::string, int> nextNumber;  // of each wanted name: the next "-N" to try
    FileSelection selection;
    selection.reserve(entries.size() / static_cast<size_t>(shard.count) + 1);
    size_t place = 0;
    for (const InputFileEntry* entry : entries)
        for (SourceFile& file : sourceFilesOf({entry})) {
            FileSequence sequence;
            sequence.fileCounter = static_cast<int32_t>(place + 1);
            sequence.randomNumber = seededRandomNumber(seed, place);
            sequence.bitDepth = plan.targetBitDepth;
            FileNaming naming{file.path, plan.outputExtension, plan.targetBitDepth, 0, 0, 1, sequence.randomNumber,
                              sequence.fileCounter, file.page, file.pageCount};
            const std::string wanted = plan.outputFolder + (s.keepSubfolders ? file.relativeFolder : std::string()) +
                                       expandFilenameMask(s.filenameMask, naming, localNow);
            // Numbers below the one a name reached last time are still taken
            // (names are only ever added), so the search goes on from there: a
            // name that a thousand inputs share costs a thousand steps, not a
            // million.
            std::string name = wanted;
            if (taken.count(name)) {
                int& next = nextNumber[wanted];
                next = std::max(next, 2);
                for (name = numberedName(wanted, next); taken.count(name); name = numberedName(wanted, ++next)) {}
            }
            taken.insert(name);
            if (shard.holds(place)) selection.push_back({entry, std::move(file), place, sequence, std::move(name)});
            ++place;
        }
    return selection;
}

}  // namespace pixalto
