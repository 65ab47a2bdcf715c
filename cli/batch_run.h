#pragma once
// The console's batch run: validation, status lines, import, conversion, summary.
#include <functional>
#include <string>

#include "core/conversion_settings.h"
#include "engine/run/run_request.h"

namespace pixalto {

// Receives one console line at a time.
using LineSink = std::function<void(const std::string& line)>;

// Runs the batch of the settings and the request that the command line
// filled. Prints its lines on the console (fewer when quiet).
void runBatch(const ConversionSettings& settings, RunRequest request, bool quiet);

// Normalises the input and output of the request and checks the output format
// and every option that the run needs, printing the debug listing when debug
// is set. Stops at the first invalid value: prints its one "Error: " line and
// returns false. Loads the watermark font when a text watermark is on.
bool validateBatch(RunRequest& request, const ConversionSettings& settings, const LineSink& print);

}  // namespace pixalto
