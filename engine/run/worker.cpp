// The conversion worker: every entry of the input list (each page of a
// multi-page input) through convertFile, on one thread or, where the outputs
// do not depend on the order, on several.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/inputs/input_file_list.h"
#include "engine/inputs/input_file_list_internal.h"
#include "engine/run/jobs.h"
#include "engine/output/output_dates.h"
#include "engine/output/output_folders.h"
#include "engine/output/output_names.h"
#include "engine/run/output_manifest.h"
#include "engine/run/parallel_worker.h"
#include "engine/run/pause_gate.h"
#include "engine/run/file_steps.h"
#include "engine/run/source_pages.h"
#include "platform/console.h"
#include "platform/temp_files.h"

namespace pixalto {

namespace {

// Temporary files that killed runs left in the folders this run writes to
// (the output folder, and the subfolders that keep the inputs' places) go
// before the first file.
void removeStaleTemporaries(const RunPlan& plan, const std::vector<SourceFile>& files) {
    std::set<std::string> folders{plan.outputFolder};
    if (plan.settings.keepSubfolders == 1)
        for (const SourceFile& file : files) folders.insert(plan.outputFolder + file.relativeFolder);
    for (const std::string& folder : folders) removeStaleTempFiles(folder);
}

void convertEntries(JobControl& control, const RunPlan& plan, const InputFileList& inputs, FileSequence& sequence,
                    const WorkerOptions& options);

}  // namespace

void runConversionWorker(JobControl& control, const RunPlan& plan, const InputFileList& inputs,
                         FileSequence& sequence, const WorkerOptions& options) {
    if (!plan.settings.writeManifest) {
        convertEntries(control, plan, inputs, sequence, options);
        return;
    }
    // Each output is noted once it is in place; the manifest is written
    // when the run ends, stopped or not.
    OutputManifest manifest(plan.outputFolder);
    WorkerOptions noting = options;
    noting.onFileEnd = [&manifest, &options](const SourceFile& file, const ConvertOutcome& outcome) {
        if (outcome.converted) manifest.add(outcome.outputPath);
        if (options.onFileEnd) options.onFileEnd(file, outcome);
    };
    convertEntries(control, plan, inputs, sequence, noting);
    const std::string failure = manifest.write();
    if (!failure.empty() && options.onFailure) options.onFailure(manifest.path(), failure);
}

namespace {

void convertEntries(JobControl& control, const RunPlan& plan, const InputFileList& inputs, FileSequence& sequence,
                    const WorkerOptions& options) {
    OutputNames names(inputs);
    OutputFolders folders(plan.outputFolder);
    std::vector<SourceFile> files;
    if (options.selection) {
        for (const SelectedFile& selected : *options.selection) {
            files.push_back(selected.file);
            names.fixName(selected.file.path, selected.file.page, selected.outputPath);
        }
    } else {
        files = sourceFilesOf(inputs.entries());
    }
    removeStaleTemporaries(plan, files);
    sequence.bitDepth = plan.targetBitDepth;
    const int threads = conversionThreadCount();
    if (threads > 1 && files.size() > 1 && !plan.orderDependent) {
        const size_t pool = std::min<size_t>(static_cast<size_t>(threads), files.size());
        runParallelConversion(control, plan, files, names, folders, sequence, options, pool);
        return;
    }

    const LinePrinter print = [](const std::string& line) { printLine(line); };
    int32_t index = 0;
    int32_t converted = 0;
    int64_t previous = 0;
    for (const SourceFile& file : files) {
        if (!control.mayGoOn()) break;
        // A selected file has its numbers fixed; the others take the run's.
        const FileSequence& numbers = options.selection ? (*options.selection)[index].sequence : sequence;
        control.showEntry(++index, file.path, previous);
        const ConvertOutcome outcome = convertEntry(plan, file, numbers, names, folders, print);
        // In automatic mode the watermark of the next file shows this one's depth.
        if (outcome.writtenDepth != 0) sequence.bitDepth = outcome.writtenDepth;
        passPauseGate();
        publishOutcome(plan, file, outcome, print, options);
        control.countFinished(file.size);
        if (!outcome.converted) {
            previous = 0;
            continue;
        }
        previous = shownMillis(outcome.millis);
        sequence.randomNumber = drawRandomNumber();
        ++sequence.fileCounter;
        stampOutputDate(file.path, outcome.outputPath, plan.settings);
        ++converted;
    }
    control.setResult(converted);
}

}  // namespace

}  // namespace pixalto
