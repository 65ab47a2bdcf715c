// Conversion on several threads. Files are taken in list order; each one is
// converted with the shared plan into an outcome of its own, and its results
// (debug lines, the output put in place, the file date, the counters) are
// published in list order, so the outputs, the printed lines and the counts
// are those of a run on one thread. Only runs whose names and watermark do
// not depend on the files before come here.
#include "engine/run/parallel_worker.h"

#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>

#include "engine/inputs/input_file_list_internal.h"
#include "engine/naming/filename_mask.h"
#include "engine/output/output_dates.h"
#include "engine/run/pause_gate.h"
#include "engine/run/file_steps.h"
#include "engine/output/save.h"
#include "platform/console.h"
#include "platform/interrupts.h"

namespace pixalto {

int conversionThreadCount() {
    if (const char* text = std::getenv("PIXALTO_THREADS")) {
        char* end = nullptr;
        const long n = std::strtol(text, &end, 10);
        if (end != text && *end == '\0' && n > 0) return static_cast<int>(std::min<long>(n, 256));
    }
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 0 ? static_cast<int>(std::min<unsigned>(cores, 256)) : 1;
}

bool outputsDependOnFileOrder(const ConversionSettings& settings) {
    return maskDependsOnFileOrder(settings.filenameMask) ||
           (settings.doWatermark == 1 && maskDependsOnFileOrder(settings.wmText));
}

namespace {

// What converting one file left to publish.
struct FileOutcome {
    SourceFile file;
    ConvertOutcome outcome;
    std::vector<std::string> lines;
    PendingCommit pending;
};

}  // namespace

void runParallelConversion(JobControl& control, const RunPlan& plan, const std::vector<SourceFile>& files,
                           OutputNames& names, OutputFolders& folders, FileSequence& sequence, const WorkerOptions& options,
                           size_t threads) {
    // Only runs whose outputs do not depend on the files before come here:
    // every file sees the values of the first.
    const FileSequence first = sequence;

    // A thread that finishes a file leaves its outcome and takes the next
    // file at once; whoever completes the file whose turn it is publishes it
    // and every finished file after it. Threads run at most this many files
    // ahead of the publishing, so few finished outputs wait as temporary files.
    const size_t window = threads * 4;

    std::mutex lock;
    std::condition_variable turnChanged;
    size_t nextEntry = 0;
    size_t turn = 0;  // the entry whose outcome is published next
    std::map<size_t, FileOutcome> finished;
    int32_t converted = 0;
    int64_t previousMillis = 0;

    // Called with the lock held.
    const auto publishFinished = [&] {
        for (auto it = finished.find(turn); it != finished.end(); it = finished.find(turn)) {
            FileOutcome& f = it->second;
            // Earlier files are in place now: an output name that two files
            // share ends with the later file's picture, as on one thread.
            // Named now, in list order, as one thread names them.
            std::string& outputPath = f.outcome.outputPath;
            const std::string refused = outputPath.empty() ? std::string() : names.claim(outputPath, f.file.path, f.file.page);
            if (!f.pending.tempPath.empty()) {
                f.pending.outputPath = outputPath;
                if (!f.outcome.converted || !refused.empty()) discardPending(f.pending);
                else if (!commitPending(f.pending)) {
                    f.outcome.writeError = lastSaveError();
                    f.outcome.fail(saveFailureText(f.pending.outputPath));
                }
            }
            if (f.outcome.converted && !refused.empty()) f.outcome.fail(refused);
            if (!f.outcome.converted && interrupted()) f.outcome.fail(kInterrupted);
            std::vector<std::string>& lines = f.lines;
            const LinePrinter collect = [&lines](const std::string& line) { lines.push_back(line); };
            publishOutcome(plan, f.file, f.outcome, collect, options);
            for (const std::string& line : lines) printLine(line);
            // What this file's turn shows is the time of the file before it,
            // as on one thread.
            control.setLastFileMillis(previousMillis);
            if (f.outcome.converted) {
                stampOutputDate(f.file.path, outputPath, plan.settings);
                sequence.randomNumber = drawRandomNumber();
                ++sequence.fileCounter;
                ++converted;
                previousMillis = shownMillis(f.outcome.millis / static_cast<int64_t>(threads));
            } else {
                previousMillis = 0;
            }
            finished.erase(it);
            ++turn;
        }
        turnChanged.notify_all();
    };

    const auto work = [&] {
        for (;;) {
            {
                std::unique_lock<std::mutex> guard(lock);
                turnChanged.wait(guard, [&] { return nextEntry >= files.size() || nextEntry < turn + window; });
                if (nextEntry >= files.size()) return;
            }
            // Looked at once the window has room, so that no file is started
            // after a stop request or while the pause gate is closed.
            if (!control.mayGoOn()) return;
            size_t i;
            {
                std::lock_guard<std::mutex> guard(lock);
                if (nextEntry >= files.size()) return;
                i = nextEntry++;
            }

            FileOutcome f;
            f.file = files[i];
            control.showLaterEntry(static_cast<int32_t>(i + 1), f.file.path);

            const LinePrinter collect = [&f](const std::string& line) { f.lines.push_back(line); };
            deferCommitsOnThisThread(&f.pending);
            f.outcome = convertEntry(plan, f.file, first, names, folders, collect);
            deferCommitsOnThisThread(nullptr);

            control.countFinished(f.file.size);
            passPauseGate();
            std::lock_guard<std::mutex> guard(lock);
            finished.emplace(i, std::move(f));
            publishFinished();
        }
    };

    std::vector<std::thread> pool;
    for (size_t t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();

    control.setResult(converted);
}

}  // namespace pixalto
