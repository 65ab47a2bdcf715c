#pragma once
// The desktop's Convert command: the checks before a run, the run's
// preparation (shared with the console), and the run under its progress
// window.
#include <cstdint>
#include <string>

namespace pixalto {

class MessageBoxes;
struct FileListContext;

struct ConversionRunOutcome {
    bool started = false;     // every check passed and the worker ran
    bool stopped = false;     // the stop question was answered Yes, or a signal came
    bool interrupted = false; // a signal (or the end of the session) ended the run
    int32_t resultCount = 0;  // files converted
};

// Takes the output folder from the window's output folder list and the output
// format from outputExtension, checks them, prepares the run's plan from the
// window's settings and converts every listed file under the progress window.
ConversionRunOutcome startConversion(FileListContext& ctx, const std::string& outputExtension);

// True from the start of a run's worker until it ends.
bool conversionWorkerRunning();

}  // namespace pixalto
