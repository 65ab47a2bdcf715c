#pragma once
// The console's batch run: validation, status lines, import, conversion, summary.
#include "cli/batch_end.h"
#include "cli/batch_validation.h"
#include "core/conversion_settings.h"
#include "engine/run/run_request.h"

namespace pixalto {

// Runs the batch of the settings and the request that the command line
// filled. Prints its lines on the console (fewer when quiet). With scheduler
// statuses SIGTERM and SIGHUP end the run with BatchEnd::Interrupted; without
// them (and always for SIGINT) the process ends by the signal.
BatchEnd runBatch(const ConversionSettings& settings, RunRequest request, bool quiet, bool schedulerStatuses = false);

}  // namespace pixalto
