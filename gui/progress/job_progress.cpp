#include "gui/progress/job_progress.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QProgressBar>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <thread>

#include "config/language_table.h"
#include "gui/dialog_flags.h"
#include "gui/progress/job_in_progress.h"
#include "engine/run/pause_gate.h"

namespace pixalto {

JobProgressWindow::JobProgressWindow(QWidget* mainWindow, const std::string& title, int maximum)
    : QDialog(mainWindow, titleAndCloseFlags()),
      bar_(new QProgressBar(this)) {
    setWindowTitle(QString::fromStdString(title));
    setFixedSize(300, 40);
    bar_->setGeometry(10, 10, 280, 20);
    bar_->setTextVisible(false);
    bar_->setRange(0, 1);
    bar_->setValue(0);
    setMaximum(maximum);
}

// A bar from 0 to 0 would show Qt's busy animation instead of an empty bar.
void JobProgressWindow::setMaximum(int maximum) { bar_->setMaximum(std::max(maximum, 1)); }

int JobProgressWindow::maximum() const { return bar_->maximum(); }

void JobProgressWindow::advanceTo(int value) {
    value = std::min(value, bar_->maximum());
    if (value > bar_->value()) bar_->setValue(value);
}

int JobProgressWindow::value() const { return bar_->value(); }

void JobProgressWindow::showProgress(const WorkerProgress& snapshot) { advanceTo(snapshot.progressIndex); }

void JobProgressWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (!holding_) emit closeRequested();
}

// Escape asks like the close box; the window never closes itself.
void JobProgressWindow::reject() {
    if (!holding_) emit closeRequested();
}

namespace {

// Runs the event loop for up to the given time, or until quit() earlier.
void waitForEvents(QEventLoop& loop, QTimer& timer, int millis) {
    timer.start(millis);
    loop.exec();
    timer.stop();
}

}  // namespace

JobOutcome runJobDialog(JobProgressWindow& window, MessageBoxes& boxes, const JobRun& run, JobControl& control) {
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);  // a coarse timer may end the hold early
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    bool closeRequested = false;
    const auto connection = QObject::connect(&window, &JobProgressWindow::closeRequested, &loop, [&] {
        closeRequested = true;
        loop.quit();
    });

    JobOutcome outcome;
    bool holding = false;  // the job has ended and been reported
    // From the progress window's close or the main window's; true after a
    // Yes. In the final hold, the main window's close needs no question and
    // does not wait for the hold.
    const auto askToStop = [&] {
        if (holding) {
            loop.quit();
            return true;
        }
        // The job waits at the gate while the question is open, and passes
        // it only once a Yes has stopped it.
        closePauseGate();
        const bool yes = !run.stopQuestion || boxes.ask(*run.stopQuestion);
        if (yes) control.requestStop();
        openPauseGate();
        outcome.stopped = yes;
        return yes;
    };
    JobInProgress held(window.parentWidget(), askToStop);

    window.show();
    window.activateWindow();

    // The job notes its end, so the window can tell a running job from an
    // ended one.
    std::atomic<bool> jobEnded{false};
    std::thread job = startJob(control, [&run, &jobEnded](JobControl& own) {
        run.body(own);
        jobEnded.store(true, std::memory_order_release);
    });

    for (;;) {
        waitForEvents(loop, timer, kPollMillis);
        if (closeRequested) {
            closeRequested = false;
            askToStop();
            continue;
        }
        if (run.onPoll) run.onPoll();
        if (jobEnded.load(std::memory_order_acquire)) break;
        window.showProgress(control.snapshot());
    }
    job.join();
    if (run.onPoll) run.onPoll();
    outcome.resultCount = control.snapshot().resultCount;
    if (!outcome.stopped) window.advanceTo(window.maximum());
    if (run.onEnded) run.onEnded(outcome);

    // The final state stays up for a moment; closing is ignored meanwhile.
    // The main window closing after a Yes does not wait for it.
    window.setHolding(true);
    holding = true;
    if (!held.closing()) waitForEvents(loop, timer, kFinalHoldMillis);
    QObject::disconnect(connection);
    window.hide();
    if (QWidget* main = window.parentWidget()) main->activateWindow();
    return outcome;
}

std::string statusTextFor(const JobOutcome& outcome, const char* stoppedKey, const char* completeKey) {
    if (outcome.stopped) return languageText("Msg", stoppedKey);
    return fillPlaceholders(languageText("Msg", completeKey), std::to_string(outcome.resultCount));
}

}  // namespace pixalto
