#include "gui/conversion_run/conversion_run.h"

#include <QComboBox>
#include <QEventLoop>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <optional>
#include <thread>

#include "config/language_table.h"
#include "config/message_boxes.h"
#include "engine/drawing/drawing_layer.h"
#include "engine/inputs/input_file_list.h"
#include "engine/run/jobs.h"
#include "engine/run/pause_gate.h"
#include "engine/run/run_estimate.h"
#include "engine/run/run_plan.h"
#include "engine/run/run_check.h"
#include "engine/run/source_pages.h"
#include "gui/conversion_run/conversion_dialog.h"
#include "gui/conversion_run/failed_files.h"
#include "gui/file_list/file_list_commands.h"
#include "gui/file_list/file_list_context.h"
#include "gui/file_list/file_list_model.h"
#include "gui/progress/job_in_progress.h"
#include "platform/files.h"
#include "platform/interrupts.h"
#include "platform/paths.h"
#include "services/recent_folders.h"

namespace pixalto {
namespace {

std::atomic<bool> workerEnded{true};  // no worker yet

std::string trimmedBlanks(std::string s) {
    const size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

void setStatus(FileListContext& ctx, const std::string& text) {
    if (ctx.setStatusText) ctx.setStatusText(text);
}

// The first check that fails, as its message; "" when the run may start.
// stopsRun: the status bar reads "Conversion stopped" after the message.
// Past the list and the output folder, the settings pass the run's own
// checks, the console's too.
std::string failedCheck(const RunRequest& job, const ConversionSettings& settings, size_t inputCount,
                        bool& stopsRun) {
    stopsRun = true;
    if (inputCount == 0) return languageText("Msg", "Empty input files");
    if (job.outputFolder.empty()) return languageText("Msg", "Empty output folder");
    if (fileSizeOf(job.outputFolder) != -2)
        return fillPlaceholders(languageText("Msg", "Invalid output folder"), job.outputFolder);
    const std::optional<RunCheckFailure> failure = checkRunSettings(settings, job.outputExtension);
    if (!failure) return {};
    stopsRun = failure->stopsRun;
    return failure->desktopText;
}

// Runs the worker under the progress window until the user closes it after
// the run has ended (or, after a Yes to the main window's close, until the
// run has stopped).
ConversionRunOutcome runConversionDialog(FileListContext& ctx, const RunPlan& plan) {
    ConversionRunOutcome outcome;
    outcome.started = true;
    const InputFileList& inputs = ctx.model->inputs();
    // Each page of a multi-page input counts as a file of its own.
    const int32_t total = static_cast<int32_t>(sourceFilesOf(inputs.entries()).size());
    // A tool window over the main window, which holds its parts meanwhile:
    // a modal window would keep the window manager's close of the main
    // window from arriving.
    ConversionDialog dialog(ctx.window, total, inputBytes(inputs), steadyClockMillis());
    if (ctx.window) {
        const QRect main = ctx.window->geometry();
        dialog.move(main.center() - QPoint(dialog.width() / 2, dialog.height() / 2));
    }

    JobControl control;
    workerEnded = false;
    FileSequence& sequence = ctx.choices->sequence;
    FailedFiles failures;
    WorkerOptions options;
    options.onFailure = [&failures](const std::string& path, const std::string& reason) {
        failures.add(path, reason);
    };
    std::thread worker = startJob(control, [&plan, &inputs, &sequence, &options](JobControl& own) {
        runConversionWorker(own, plan, inputs, sequence, options);
        workerEnded = true;
    });

    bool ended = false;
    int32_t lastIndex = 0;
    // The stop question, from the progress window's close or the main
    // window's; true after a Yes. Once the run has ended, a close needs no
    // question: the window goes as its OK would have it.
    const auto askToStop = [&] {
        if (ended) {
            dialog.okButton()->click();
            return true;
        }
        // The worker waits at the gate while the question is open: no file
        // is started or published meanwhile.
        closePauseGate();
        const bool yes = ctx.boxes && ctx.boxes->ask(Question::BreakConversion);
        openPauseGate();
        if (yes) control.requestStop();
        outcome.stopped = outcome.stopped || yes;
        return yes;
    };
    JobInProgress job(ctx.window, askToStop);
    QObject::connect(&dialog, &ConversionDialog::closeRequested, &dialog, [&] { askToStop(); });

    QTimer poll;
    poll.setInterval(15);
    QObject::connect(&poll, &QTimer::timeout, &dialog, [&] {
        if (ended) return;
        // Read before the snapshot: once the worker has ended, the snapshot
        // holds its final counts.
        const bool endedNow = workerEnded;
        const WorkerProgress snapshot = control.snapshot();
        dialog.showProgress(snapshot, steadyClockMillis());
        lastIndex = std::max(lastIndex, snapshot.progressIndex);
        if (!endedNow) return;
        ended = true;
        poll.stop();
        outcome.resultCount = snapshot.resultCount;
        // A signal stops the run as a Yes does; the program is ending, so
        // the window does not wait for its OK. Nor after a Yes to the main
        // window's close.
        outcome.interrupted = interrupted();
        outcome.stopped = outcome.stopped || outcome.interrupted;
        setStatus(ctx, languageText("Msg", outcome.stopped ? "Conversion is not complete" : "Conversion complete"));
        dialog.showEnded(outcome.stopped, snapshot.resultCount, failures.lines(), failures.verificationFailures());
        if (outcome.interrupted || job.closing()) dialog.okButton()->click();
    });
    poll.start();
    QEventLoop untilClosed;
    QObject::connect(&dialog, &QDialog::finished, &untilClosed, &QEventLoop::quit);
    dialog.show();
    dialog.activateWindow();
    untilClosed.exec();
    if (!ended) control.requestStop();  // the window went without its OK
    worker.join();

    if (ctx.window) ctx.window->activateWindow();
    return outcome;
}

}  // namespace

ConversionRunOutcome startConversion(FileListContext& ctx, const std::string& outputExtension) {
    RunRequest& request = ctx.choices->request;
    const ConversionSettings& settings = ctx.settings->conversion;
    request.outputFolder = ctx.outputFolders ? trimmedBlanks(ctx.outputFolders->currentText().toStdString()) : "";
    request.outputExtension = outputExtension;
    setStatus(ctx, languageText("General", "Preparing"));

    if (!request.outputFolder.empty()) request.outputFolder = withTrailingSeparator(request.outputFolder);
    bool stopsRun = false;
    const std::string failure = failedCheck(request, settings, ctx.model->inputs().size(), stopsRun);
    if (!failure.empty()) {
        if (stopsRun) setStatus(ctx, languageText("Msg", "Conversion is not complete"));
        if (ctx.boxes) ctx.boxes->showWarning(failure);
        return {};
    }

    const std::shared_ptr<const RunPlan> plan =
        ctx.preparePlan ? ctx.preparePlan(settings, request) : prepareRun(settings, request);
    GeneralSettings& general = ctx.settings->general;
    if (pushRecentFolder(general.recentOutFolders, settings.outFoldersNumber, request.outputFolder))
        refillOutputFolders(ctx);
    setStatus(ctx, languageText("General", "Converting"));
    const ConversionRunOutcome outcome = runConversionDialog(ctx, *plan);
    if (settings.doWatermark == 1) releaseWatermarkFont();
    return outcome;
}

bool conversionWorkerRunning() { return !workerEnded; }

}  // namespace pixalto
