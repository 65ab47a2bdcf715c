#pragma once
// Turns the job's current input file into one output file.
#include <string>
#include <utility>

#include "core/conversion_settings.h"
#include "engine/bitmap.h"

namespace pixalto {

// How the conversion of one file ended.
struct ConvertOutcome {
    bool converted = false;
    // Why the file was not converted, as one short line for the user
    // ("truncated", "cannot write /out/a.png: No space left on device").
    std::string reason;

    static ConvertOutcome success() { return {true, {}}; }
    static ConvertOutcome failure(std::string why) { return {false, std::move(why)}; }
};

// The reason of a file abandoned because the run was interrupted by a signal.
inline constexpr const char* kInterrupted = "interrupted";

// Loads job.inputPath, runs every picture step, names and writes the output.
ConvertOutcome convertFile(ConversionJob& job, const ConversionSettings& settings);

// Save flags of the chosen output format.
int saveFlagsFor(const ConversionSettings& settings, const std::string& outputExtension);

}  // namespace pixalto
