#pragma once
// A progress line on the terminal while a console batch converts: one line on
// stderr that rewrites itself and is erased when the conversion ends.
#include <cstdint>
#include <string>

#include "engine/run/jobs.h"
#include "engine/run/run_estimate.h"

namespace pixalto {

// "[3/24] name.pcx  00:00:12 left", at most `columns` characters; a negative
// time left shows as "--:--:--".
std::string progressLineText(int32_t index, int32_t total, const std::string& file, int64_t millisLeft,
                             int columns);

// Runs the conversion worker's body with a control of its own and waits for
// it; while it runs and `show` is set, draws the progress line on stderr.
// The inputs are those the body converts, for the sizes; `files` is how many
// files the body converts (each page of a multi-page input one of them).
// Returns the number of files converted.
int32_t runConversionWithProgress(const JobBody& body, bool show, const InputFileList& inputs, size_t files);

// Prints one whole line on stderr. A progress line on the terminal is erased
// first and drawn again below it.
void printErrorLine(const std::string& line);

// True when a progress line may be drawn: stderr is a terminal.
bool progressLineWanted();

}  // namespace pixalto
