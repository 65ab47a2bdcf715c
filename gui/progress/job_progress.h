#pragma once
// A background job run under a progress window: the window polls the job's
// progress every 15 ms, asks the stop question when the user closes it or
// the main window (with the job held at the pause gate meanwhile), stays up
// 700 ms after the job has ended, then hands the focus back to the main
// window. The window blocks no other window: the main window's parts are
// held meanwhile (JobInProgress), so the window manager's close of the main
// window still arrives.
#include <QDialog>
#include <functional>
#include <optional>
#include <string>

#include "config/message_boxes.h"
#include "engine/run/jobs.h"

class QProgressBar;

namespace pixalto {

// The small progress window of the folder scan and the list jobs: a title and
// one smooth bar (300 x 40, the bar at 10, 10, 280 x 20). Closing it (close
// box or Escape) only raises closeRequested; the job decides when it goes.
class JobProgressWindow : public QDialog {
    Q_OBJECT
public:
    JobProgressWindow(QWidget* mainWindow, const std::string& title, int maximum);

    void setMaximum(int maximum);
    int maximum() const;
    // Moves the bar forward to value (never back).
    void advanceTo(int value);
    int value() const;
    // A window with more to show (the conversion dialog) overrides this.
    virtual void showProgress(const WorkerProgress& snapshot);
    // While true, close requests are ignored (the final hold).
    void setHolding(bool holding) { holding_ = holding; }

signals:
    void closeRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    QProgressBar* bar_;
    bool holding_ = false;
};

struct JobOutcome {
    bool stopped = false;     // the last answer to the stop question was Yes (or a close stopped it)
    int32_t resultCount = 0;  // the control's resultCount after the job
};

struct JobRun {
    JobBody body;
    // Asked before the job stops; a job without one stops when asked to
    // close.
    std::optional<Question> stopQuestion = Question::BreakImport;
    // Called on every poll and once after the job has ended (e.g. to flush rows).
    std::function<void()> onPoll;
    // Called when the job has ended, before the final hold (e.g. to set the
    // status text with statusTextFor).
    std::function<void(const JobOutcome&)> onEnded;
};

// Shows the window over its parent (the main window), starts the job with
// the control, polls it, asks on close requests of either window, and
// returns when the job has ended and the 700 ms hold is over (no hold when
// the main window's close was answered Yes: it then closes after the events
// of this turn). A stopped job leaves the bar where it was; otherwise it
// ends full. The result count of the control goes on from where it was.
JobOutcome runJobDialog(JobProgressWindow& window, MessageBoxes& boxes, const JobRun& run, JobControl& control);

// The status text after a job: the stopped text (group Msg) when it was
// stopped, else the complete text filled with the result count.
std::string statusTextFor(const JobOutcome& outcome, const char* stoppedKey, const char* completeKey);

// The hold after the job: how long the final state stays visible.
inline constexpr int kFinalHoldMillis = 700;
// The polling interval.
inline constexpr int kPollMillis = 15;

}  // namespace pixalto
