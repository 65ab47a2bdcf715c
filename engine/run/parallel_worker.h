#pragma once
// The conversion worker on several threads.
#include <cstddef>
#include <vector>

#include "core/conversion_settings.h"
#include "engine/inputs/input_file_list.h"
#include "engine/run/jobs.h"
#include "engine/output/output_folders.h"
#include "engine/output/output_names.h"
#include "engine/run/run_plan.h"

namespace pixalto {

// Threads that convert at once: PIXALTO_THREADS when it holds a positive
// number, else the processor count.
int conversionThreadCount();
// True when a file's output may depend on the files converted before it
// ("%n%", "%rnd%" or "%bpp%" in the mask or the text watermark).
bool outputsDependOnFileOrder(const ConversionSettings& settings);
// Converts the files on several threads with the same outputs, lines and
// counts as one thread would give.
void runParallelConversion(JobControl& control, const RunPlan& plan, const std::vector<SourceFile>& files,
                           OutputNames& names, OutputFolders& folders, FileSequence& sequence, const WorkerOptions& options,
                           size_t threads);

}  // namespace pixalto
