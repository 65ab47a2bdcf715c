// The cost of splitting a batch: reads a list of paths (one per line) into
// the input list as the list import keeps it, then runs the naming pass of
// one shard over the whole list. Prints the times and the shard's size; the
// peak memory comes from /usr/bin/time around it.
//
//   shard_split LIST K N [MASK]      (MASK default %filename%.%ext%)
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "core/conversion_settings.h"
#include "engine/inputs/input_file_list.h"
#include "engine/run/file_selection.h"
#include "engine/run/run_plan.h"

using namespace pixalto;

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: shard_split LIST K N [MASK]\n");
        return 2;
    }
    using Clock = std::chrono::steady_clock;
    const auto ms = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    };
    const auto start = Clock::now();
    InputFileList inputs;
    {
        std::ifstream list(argv[1]);
        InputIntake intake{inputs, "/data/", {}};
        for (std::string line; std::getline(list, line);) {
            InputFileEntry& entry = inputs.lookup(line);
            entry.relativeFolder = relativeFolderOf(line, intake.inputRoot);
            entry.size = 1;
        }
    }
    const auto read = Clock::now();

    ConversionSettings settings;
    applyDefaults(settings, true);
    settings.keepSubfolders = 0;  // every name in one folder: the collisions are looked up
    if (argc > 4) settings.filenameMask = argv[4];
    RunRequest request;
    request.outputFolder = "/out/";
    request.outputExtension = "png";
    const auto plan = prepareRun(settings, request);
    const ShardSelection shard{std::atoi(argv[2]), std::atoi(argv[3])};
    const FileSelection selection = selectShardFiles(*plan, inputs, shard, 0);
    const auto named = Clock::now();

    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("paths %zu  shard %d/%d: %zu files  read %.0f ms  naming pass %.0f ms  peak %ld MiB\n",
                inputs.size(), shard.index, shard.count, selection.size(), ms(start, read), ms(read, named),
                usage.ru_maxrss / 1024);
    return 0;
}
