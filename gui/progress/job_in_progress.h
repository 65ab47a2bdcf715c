#pragma once
// A job of the desktop under way under a progress window that takes no input
// away from the other windows: the main window's parts are held instead, so
// that the window manager's close of the main window still arrives. Such a
// close asks the job's stop question, as the progress window's own close
// does; after a Yes the job stops and the main window closes once the job
// has ended.
#include <QPointer>
#include <QWidget>
#include <functional>

namespace pixalto {

// A window whose parts take no input while a job runs (the main window).
class JobHost {
public:
    virtual ~JobHost() = default;
    virtual void holdForJob(bool held) = 0;
};

class JobInProgress {
public:
    // askToStop asks the stop question and stops the job after a Yes; it
    // returns the answer.
    JobInProgress(QWidget* mainWindow, std::function<bool()> askToStop);
    // Gives the parts back; when a close was asked for and answered Yes,
    // the main window closes after the events of this turn.
    ~JobInProgress();
    JobInProgress(const JobInProgress&) = delete;
    JobInProgress& operator=(const JobInProgress&) = delete;

    // The job under way, or null (main thread only).
    static JobInProgress* current();

    // The main window was asked to close: asks to stop the job.
    void closeRequested();
    // A close of the main window was answered Yes: the job ends without
    // waiting for the user.
    bool closing() const { return closing_; }

private:
    QPointer<QWidget> mainWindow_;
    std::function<bool()> askToStop_;
    JobInProgress* outer_;
    bool closing_ = false;
};

}  // namespace pixalto
