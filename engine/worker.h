#pragma once
// The steps of the conversion worker that the one-thread and the parallel
// run share: converting one entry and publishing how it ended.
#include <cstdint>
#include <functional>
#include <string>

#include "core/conversion_settings.h"
#include "engine/pipeline.h"

namespace pixalto {

using LinePrinter = std::function<void(const std::string&)>;

// The conversion of one entry whose path and subfolder are in the job: its
// output subfolders, the leading debug lines, convertFile. millis gets the
// time it took, at least 1000.
ConvertOutcome convertEntry(ConversionJob& job, const ConversionSettings& settings, bool debug,
                            const LinePrinter& print, int64_t& millis);
// The debug line that says how the entry ended, and the failure hook for a
// file that was not converted.
void publishOutcome(const ConvertOutcome& outcome, const ConversionJob& job, bool debug, const LinePrinter& print);

}  // namespace pixalto
