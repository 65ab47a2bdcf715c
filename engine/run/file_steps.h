#pragma once
// The steps of the conversion worker that the one-thread and the parallel
// run share: converting one entry and publishing how it ended.
#include <functional>
#include <string>

#include "engine/run/jobs.h"
#include "engine/output/output_folders.h"
#include "engine/output/output_names.h"
#include "engine/run/pipeline.h"
#include "engine/run/run_plan.h"

namespace pixalto {

using LinePrinter = std::function<void(const std::string&)>;

// The conversion of one entry: its output subfolders, the leading debug
// lines, convertFile.
ConvertOutcome convertEntry(const RunPlan& plan, const SourceFile& file, const FileSequence& sequence,
                            OutputNames& names, OutputFolders& folders, const LinePrinter& print);
// The debug line that says how the entry ended, the failure hook for a file
// that was not converted, and the hook told of every file's end.
void publishOutcome(const RunPlan& plan, const SourceFile& file, const ConvertOutcome& outcome,
                    const LinePrinter& print, const WorkerOptions& options);
// The time the progress shows for a converted file: at least one second.
int64_t shownMillis(int64_t millis);

}  // namespace pixalto
