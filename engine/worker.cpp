// The conversion worker: every entry of the input list through convertFile,
// on one thread or, where the outputs do not depend on the order, on several.
#include "engine/worker.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <vector>

#include "core/run_state.h"
#include "engine/input_file_list.h"
#include "engine/input_file_list_internal.h"
#include "engine/job_control.h"
#include "engine/jobs.h"
#include "engine/output_dates.h"
#include "engine/output_folders.h"
#include "engine/output_names.h"
#include "engine/parallel_worker.h"
#include "engine/pause_gate.h"
#include "engine/signatures/file_signature.h"
#include "platform/console.h"
#include "platform/interrupts.h"

namespace pixalto {

ConvertOutcome convertEntry(ConversionJob& job, const ConversionSettings& settings, bool debug,
                            const LinePrinter& print, int64_t& millis) {
    if (settings.keepSubfolders == 1) makeOutputSubfoldersFor(job);
    if (debug) {
        print("Processing: " + job.inputPath);
        print("File Format: " + detectFileFormat(job.inputPath));
    }
    const auto started = std::chrono::steady_clock::now();
    ConvertOutcome outcome = convertFile(job, settings);
    const auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    millis = std::max<int64_t>(took.count(), 1000);
    return outcome;
}

namespace {

ConversionFailureHook& failureHook() {
    static ConversionFailureHook hook;
    return hook;
}

}  // namespace

void setConversionFailureHook(ConversionFailureHook hook) { failureHook() = std::move(hook); }

void publishOutcome(const ConvertOutcome& outcome, const ConversionJob& job, bool debug, const LinePrinter& print) {
    if (debug)
        print(outcome.converted ? "[OK] Saving As: " + job.outputPath
                                : std::string("[ERROR] Unable to convert the file!"));
    // A file abandoned because of a signal is not a failure of the file.
    if (!outcome.converted && !interrupted() && failureHook()) failureHook()(job.inputPath, outcome.reason);
}

void runConversionWorker() {
    ConversionJob& job = conversionJob();
    const ConversionSettings& settings = conversionSettings();
    const bool debug = job.consoleRun == 1 && job.runMode == "DEBUG";
    const std::vector<const InputFileEntry*> entries = inputFileList().entries();
    startOutputNames();
    const int threads = conversionThreadCount();
    if (threads > 1 && entries.size() > 1 && !outputsDependOnFileOrder(settings)) {
        runParallelConversion(entries, std::min<size_t>(static_cast<size_t>(threads), entries.size()), debug);
        return;
    }

    const LinePrinter print = [](const std::string& line) { printLine(line); };
    int32_t index = 0;
    int32_t converted = 0;
    int64_t previous = 0;
    for (const InputFileEntry* entry : entries) {
        if (!mayGoOn()) break;
        job.inputPath = entry->path;
        job.relativeFolder = entry->relativeFolder;
        {
            std::lock_guard<std::mutex> guard(progressLock());
            WorkerProgress& p = workerProgress();
            p.progressIndex = ++index;
            p.progressFile = job.inputPath;
            p.lastFileMillis = previous;
        }
        int64_t millis = 0;
        const ConvertOutcome outcome = convertEntry(job, settings, debug, print, millis);
        passPauseGate();
        publishOutcome(outcome, job, debug, print);
        if (!outcome.converted) {
            previous = 0;
            continue;
        }
        previous = millis;
        job.randomNumber = drawRandomNumber();
        ++job.fileCounter;
        stampOutputDate(job, settings);
        ++converted;
    }

    std::lock_guard<std::mutex> guard(progressLock());
    workerProgress().resultCount = converted;
}

}  // namespace pixalto
