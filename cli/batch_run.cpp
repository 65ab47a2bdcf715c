#include "cli/batch_run.h"

#include <cstdint>

#include "cli/console_progress.h"
#include "config/language_table.h"
#include "engine/inputs/input_file_list.h"
#include "engine/run/jobs.h"
#include "engine/run/run_plan.h"
#include "engine/formats/output_format.h"
#include "platform/console.h"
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

}  // namespace

void runBatch(const ConversionSettings& settings, RunRequest request, bool quiet) {
    installInterruptHandlers();
    const LineSink print = [](const std::string& line) { printLine(line); };
    auto status = [&](const char* group, const char* key) {
        if (!quiet) print(languageText(group, key));
    };

    status("General", "Preparing");
    if (!validateBatch(request, settings, print)) return;
    const std::shared_ptr<const RunPlan> plan = prepareRun(settings, request);

    status("General", "Importing");
    InputFileList inputs;
    const int32_t added = importInput(request, inputs);
    if (interrupted()) endByInterrupt();
    if (!quiet) print(fillPlaceholders(languageText("Msg", "Import complete"), std::to_string(added)));
    if (added == 0) {
        print(languageText("Msg", "Conversion is not complete"));
        print(languageText("Msg", "Empty input files"));
        return;
    }

    status("General", "Converting");
    const bool showProgress = !quiet && !request.debug && progressLineWanted();
    // Every file not converted gets its reason on stderr, quiet or not.
    const ConversionFailureHook onFailure = [](const std::string& path, const std::string& reason) {
        printErrorLine("pixalto: " + path + ": " + reason);
    };
    FileSequence sequence = startFileSequence();
    const int32_t converted = runConversionWithProgress(
        [&](JobControl& control) { runConversionWorker(control, *plan, inputs, sequence, onFailure); }, showProgress,
        inputs);
    // Interrupted: what was being written is gone; end by the signal, with
    // no summary.
    if (interrupted()) endByInterrupt();
    if (converted > 0) {
        status("Msg", "Conversion complete");
        if (!quiet)
            print(fillPlaceholders(languageText("Msg", "Files converted"), std::to_string(converted),
                                   std::to_string(added)));
    } else {
        print(languageText("Msg", "Conversion is not complete"));
    }
}

}  // namespace pixalto
