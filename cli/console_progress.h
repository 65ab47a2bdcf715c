#pragma once
// A progress line on the terminal while a console batch converts: one line on
// stderr that rewrites itself and is erased when the conversion ends.
#include <cstdint>
#include <string>

#include "engine/run/jobs.h"

namespace pixalto {

// "[3/24] name.pcx  00:00:12 left", at most `columns` characters; a negative
// time left shows as "--:--:--".
std::string progressLineText(int32_t index, int32_t total, const std::string& file, int64_t millisLeft,
                             int columns);

// What the time left of a run is worked out from.
struct RunFigures {
    int32_t totalFiles = 0;
    int64_t totalBytes = 0;      // of every input file; 0: not known
    int32_t finishedFiles = 0;   // converted or not
    int64_t finishedBytes = 0;
    int64_t untilLastFinish = 0;  // from the start to the end of the last finished file
    int64_t sinceLastFinish = 0;  // from then to now
};

// The time left in milliseconds, or -1 before the first file has ended.
// The run's pace so far (bytes per millisecond once the sizes are known,
// files otherwise) gives the time for what is not finished; the time since
// the last file ended counts as already spent on it. Files that run on
// several threads at once are covered, since the pace is that of the whole
// run, not of one file.
int64_t estimateMillisLeft(const RunFigures& figures);

// Runs the conversion worker's body with a control of its own and waits for
// it; while it runs and `show` is set, draws the progress line on stderr.
// The inputs are those the body converts, for the count and the sizes.
// Returns the number of files converted.
int32_t runConversionWithProgress(const JobBody& body, bool show, const InputFileList& inputs);

// Prints one whole line on stderr. A progress line on the terminal is erased
// first and drawn again below it.
void printErrorLine(const std::string& line);

// True when a progress line may be drawn: stderr is a terminal.
bool progressLineWanted();

}  // namespace pixalto
