#pragma once
// The files one process of a batch converts when the batch is split over
// several processes (shards), or resumed from its journal. Every input of
// the list takes its output name, counter and random number from its place
// in the whole list, whether it is converted here, by another shard or not
// at all, so that the shards together give the outputs of one run over the
// list, and a rerun gives a file the name it got before.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/inputs/input_file_list.h"
#include "engine/run/run_plan.h"
#include "engine/run/shard_selection.h"

namespace pixalto {

// One input of the shard (a page of a multi-page input) with what the naming
// pass fixed for it.
struct SelectedFile {
    const InputFileEntry* entry = nullptr;
    SourceFile file;           // the input, or its page
    size_t place = 0;          // in the whole run, from 0: a page takes a place of its own
    FileSequence sequence;     // its "%n%" (place + 1) and "%rnd%"
    std::string outputPath;    // the final name, "-2" collisions resolved
};

// The files of a shard, in list order.
using FileSelection = std::vector<SelectedFile>;

// Why the run's names cannot be fixed before the pictures are read ("" when
// they can): names with the picture's size, or its depth in automatic mode,
// and a watermark that shows the depth of the file before.
std::string fixedNamingRefusal(const RunPlan& plan);

// The naming pass: works out the output name of every input in list order
// (no picture is read: the mask with the file's place and the seeded random
// number, then "-2", "-3", ... for a name an earlier input took) and keeps
// the inputs of the shard. localNow is the moment the date placeholders show.
FileSelection selectShardFiles(const RunPlan& plan, const InputFileList& inputs, ShardSelection shard,
                               int64_t localNow);

// "%rnd%" of the input at the place: a number from 1 to 99999 drawn from a
// generator seeded with the list's paths, the same in every process that
// reads the same list.
int32_t seededRandomNumber(uint64_t listSeed, size_t place);
uint64_t listSeedOf(const std::vector<const InputFileEntry*>& entries);

}  // namespace pixalto
