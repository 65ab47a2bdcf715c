#include "gui/progress/job_in_progress.h"

#include <QTimer>

namespace pixalto {

namespace {

JobInProgress* running = nullptr;

JobHost* hostOf(QWidget* window) { return dynamic_cast<JobHost*>(window); }

}  // namespace

JobInProgress::JobInProgress(QWidget* mainWindow, std::function<bool()> askToStop)
    : mainWindow_(mainWindow), askToStop_(std::move(askToStop)), outer_(running) {
    running = this;
    if (JobHost* host = hostOf(mainWindow)) host->holdForJob(true);
}

JobInProgress::~JobInProgress() {
    running = outer_;
    QWidget* window = mainWindow_.data();
    if (!window) return;
    if (JobHost* host = hostOf(window)) host->holdForJob(false);
    if (closing_) QTimer::singleShot(0, window, [window] { window->close(); });
}

JobInProgress* JobInProgress::current() { return running; }

void JobInProgress::closeRequested() {
    // A second close while the stopped job winds down asks nothing more.
    if (closing_) return;
    if (askToStop_ && askToStop_()) closing_ = true;
}

}  // namespace pixalto
