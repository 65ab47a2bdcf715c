#pragma once
// How a console batch run ended, and the exit status that tells a scheduler.
#include <cstdint>

namespace pixalto {

// From the best end to the worst; a run ends with the worst that happened.
enum class BatchEnd : uint8_t {
    Converted,          // every input converted (or converted before)
    FilesFailed,        // some inputs could not be converted
    WriteFailed,        // an output could not be written (no space, I/O error)
    OutputUncreatable,  // an output (or the journal) could not be created
    Usage,              // an option or the command line was wrong
    Interrupted,        // SIGTERM or SIGHUP ended the run: worth a retry
};

inline BatchEnd worse(BatchEnd a, BatchEnd b) { return a < b ? b : a; }

// The end of a file that failed with the write error (0 for the picture).
BatchEnd endOfFileFailure(int writeError);

// The exit status for the end: with scheduler statuses those of sysexits.h
// (0, 65, 74, 73, 64, 75), else always 0.
int exitStatusFor(BatchEnd end, bool schedulerStatuses);

}  // namespace pixalto
