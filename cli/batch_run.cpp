#include "cli/batch_run.h"

#include <csignal>
#include <cstdint>
#include <memory>
#include <optional>

#include "cli/console_progress.h"
#include "config/language_table.h"
#include "engine/inputs/input_file_list.h"
#include "engine/run/file_selection.h"
#include "engine/run/jobs.h"
#include "engine/run/journal.h"
#include "engine/run/source_pages.h"
#include "engine/run/run_plan.h"
#include "engine/formats/output_format.h"
#include "platform/console.h"
#include "platform/dates.h"
#include "platform/files.h"
#include "platform/interrupts.h"

namespace pixalto {
namespace {

// Runs a job with a fresh control, waits for it and returns its count.
int32_t runCountingJob(const JobBody& body) {
    JobControl control;
    runJobAndWait(control, body);
    return control.snapshot().resultCount;
}

// Fills the list from the validated input; returns the number added.
int32_t importInput(const RunRequest& request, InputFileList& inputs) {
    InputIntake intake{inputs, request.inputRoot, {}};
    intake.onUnreadableFolder = [](const std::string& folder, const std::string& reason) {
        printErrorLine("pixalto: cannot read folder " + folder + ": " + reason + "; its files are left out");
    };
    if (!request.inputRoot.empty())
        return runCountingJob([&intake](JobControl& control) { scanInputFolder(control, intake); });
    const std::string extension = fileExtensionOf(request.inputPath);
    if (extension == "txt" || extension == "lst")
        return runCountingJob(
            [&intake, &request](JobControl& control) { importListFile(control, intake, request.inputPath); });
    return addInputFile(intake, request.inputPath) ? 1 : 0;
}

// The part of the list a run with fixed names converts: the shard's files,
// less those its journal shows converted before (whose records it appends
// again as skipped).
struct RunPart {
    FileSelection files;
    size_t skipped = 0;
    InputFileList list;  // the files to convert, for the progress
};

RunPart selectRunPart(const RunPlan& plan, const RunRequest& request, const InputFileList& inputs,
                      RunJournal* journal, BatchEnd& end) {
    RunPart part;
    part.files = selectShardFiles(plan, inputs, request.shard.value_or(ShardSelection{}), localDateValueNow());
    if (journal) {
        const std::vector<JournalRecord> skipped = dropStillConverted(part.files, readJournal(request.journalPath));
        for (const JournalRecord& record : skipped)
            if (!journal->append(record)) end = worse(end, BatchEnd::WriteFailed);
        part.skipped = skipped.size();
    }
    for (const SelectedFile& file : part.files) part.list.lookup(file.entry->path).size = file.entry->size;
    return part;
}

// The end of a run that a signal stopped: SIGTERM and SIGHUP (a scheduler
// taking the node back) give the status to retry, when statuses are wanted;
// otherwise the process ends by the signal, as after Ctrl+C.
BatchEnd interruptedEnd(bool schedulerStatuses) {
    if (schedulerStatuses && interruptSignal() != SIGINT) return BatchEnd::Interrupted;
    endByInterrupt();
}

}  // namespace

BatchEnd runBatch(const ConversionSettings& settings, RunRequest request, bool quiet, bool schedulerStatuses) {
    installInterruptHandlers();
    const LineSink print = [](const std::string& line) { printLine(line); };
    auto status = [&](const char* group, const char* key) {
        if (!quiet) print(languageText(group, key));
    };

    status("General", "Preparing");
    bool outputFolderFailed = false;
    if (!validateBatch(request, settings, print, &outputFolderFailed))
        return outputFolderFailed ? BatchEnd::OutputUncreatable : BatchEnd::Usage;
    const std::shared_ptr<const RunPlan> plan = prepareRun(settings, request);
    if (request.fixesNames()) {
        if (const std::string refusal = fixedNamingRefusal(*plan); !refusal.empty()) {
            print("Error: Invalid filename mask");
            printErrorLine("pixalto: --shard and --journal name every file before any picture is read, but " +
                           refusal);
            return BatchEnd::Usage;
        }
    }
    std::unique_ptr<RunJournal> journal;
    if (!request.journalPath.empty()) {
        journal = std::make_unique<RunJournal>(request.journalPath);
        if (!journal->isOpen()) {
            print("Error: Invalid journal file");
            printErrorLine("pixalto: cannot open the journal " + journal->error());
            return BatchEnd::OutputUncreatable;
        }
    }

    status("General", "Importing");
    InputFileList inputs;
    const int32_t added = importInput(request, inputs);
    if (interrupted()) return interruptedEnd(schedulerStatuses);
    if (!quiet) print(fillPlaceholders(languageText("Msg", "Import complete"), std::to_string(added)));
    if (added == 0) {
        print(languageText("Msg", "Conversion is not complete"));
        print(languageText("Msg", "Empty input files"));
        return BatchEnd::Converted;
    }

    BatchEnd end = BatchEnd::Converted;
    std::optional<RunPart> part;
    if (request.fixesNames()) part = selectRunPart(*plan, request, inputs, journal.get(), end);

    status("General", "Converting");
    const bool showProgress = !quiet && !request.debug && progressLineWanted();
    WorkerOptions options;
    // Every file not converted gets its reason on stderr, quiet or not.
    options.onFailure = [](const std::string& path, const std::string& reason) {
        printErrorLine("pixalto: " + path + ": " + reason);
    };
    options.onFileEnd = [&](const SourceFile& file, const ConvertOutcome& outcome) {
        if (!outcome.converted) end = worse(end, endOfFileFailure(outcome.writeError));
        if (journal && !journal->append(RunJournal::recordOf(file, outcome)))
            end = worse(end, BatchEnd::WriteFailed);
    };
    if (part) options.selection = &part->files;
    FileSequence sequence = startFileSequence();
    // Each page of a multi-page input counts as a file of its own.
    const size_t files = part ? part->files.size() : sourceFilesOf(inputs.entries()).size();
    const int32_t converted = runConversionWithProgress(
        [&](JobControl& control) { runConversionWorker(control, *plan, inputs, sequence, options); }, showProgress,
        part ? part->list : inputs, files);
    // Interrupted: what was being written is gone; no summary.
    if (interrupted()) return interruptedEnd(schedulerStatuses);
    // A run with fixed names counts the files of its part, those converted
    // before included.
    const size_t done = static_cast<size_t>(converted) + (part ? part->skipped : 0);
    const size_t total = files + (part ? part->skipped : 0);
    if (done > 0) {
        status("Msg", "Conversion complete");
        if (!quiet)
            print(fillPlaceholders(languageText("Msg", "Files converted"), std::to_string(done), std::to_string(total)));
    } else {
        print(languageText("Msg", "Conversion is not complete"));
    }
    return end;
}

}  // namespace pixalto
