#pragma once
// The console's checks before a batch run, with the debug listing of the
// settings the run uses.
#include <functional>
#include <string>

#include "core/conversion_settings.h"
#include "engine/run/run_request.h"

namespace pixalto {

// Receives one console line at a time.
using LineSink = std::function<void(const std::string& line)>;

// Normalises the input and output of the request and checks the output format
// and every option that the run needs (engine/run/run_check.h), printing the
// debug listing when debug is set. Stops at the first invalid value: prints
// its one "Error: " line and returns false. Loads the watermark font when a
// text watermark is on.
// outputFolderFailed, when given, tells whether the output folder failed.
bool validateBatch(RunRequest& request, const ConversionSettings& settings, const LineSink& print,
                   bool* outputFolderFailed = nullptr);

}  // namespace pixalto
