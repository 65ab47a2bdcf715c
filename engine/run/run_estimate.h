#pragma once
// How long a conversion run still needs, from the pace measured so far.
#include <cstdint>

#include "engine/inputs/input_file_list.h"
#include "engine/run/job_control.h"

namespace pixalto {

// What the time left of a run is worked out from.
struct RunFigures {
    int32_t totalFiles = 0;
    int64_t totalBytes = 0;      // of every input file; 0: not known
    int32_t finishedFiles = 0;   // converted or not
    int64_t finishedBytes = 0;
    int64_t untilLastFinish = 0;  // from the start to the end of the last finished file
    int64_t sinceLastFinish = 0;  // from then to now
};

// The bytes of every input file of the list, as they were when added.
int64_t inputBytes(const InputFileList& inputs);

// The figures of a run of totalFiles files holding totalBytes that began at
// startedAt, as its progress record shows them at now (steady clock
// milliseconds both).
RunFigures runFiguresAt(const WorkerProgress& progress, int32_t totalFiles, int64_t totalBytes, int64_t startedAt,
                        int64_t now);

// The time left in milliseconds, or -1 before the first file has ended.
// The run's pace so far (bytes per millisecond once the sizes are known,
// files otherwise) gives the time for what is not finished; the time since
// the last file ended counts as already spent on it. Files that run on
// several threads at once are covered, since the pace is that of the whole
// run, not of one file.
int64_t estimateMillisLeft(const RunFigures& figures);

}  // namespace pixalto
