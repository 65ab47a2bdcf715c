#pragma once
// The progress window of a desktop conversion run: the file being converted,
// the time remaining, a bar from 0 to total + 1, and OK once the run has
// ended. It only shows; runConversionDialog drives it.
#include <QDialog>
#include <string>
#include <vector>

#include "engine/run/jobs.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace pixalto {

class ConversionDialog : public QDialog {
    Q_OBJECT
public:
    // totalBytes: of every input file (0: not known); startedAt: when the
    // run began, on the steady clock in milliseconds.
    ConversionDialog(QWidget* mainWindow, int32_t total, int64_t totalBytes = 0, int64_t startedAt = 0);

    int32_t total() const { return total_; }
    // Characters of a path that fit the file label (at least 1).
    int maxChars() const { return maxChars_; }

    // A snapshot of the running worker taken at now (steady clock
    // milliseconds). The number shown counts the files finished, and the
    // one in hand: one at a time whatever the number of threads. Title,
    // file and bar change when it grows; the time left is estimated from
    // the pace of the finished files.
    void showProgress(const WorkerProgress& snapshot, int64_t now);
    // The run has ended (stopped: the stop question was answered Yes).
    // Files it could not convert, with their reasons, are offered by
    // "Details...".
    // verificationFailures: how many of the failures failed the read-back check.
    void showEnded(bool stopped, int32_t resultCount, const std::vector<std::string>& failures = {},
                   size_t verificationFailures = 0);

    QLabel* fileLabel() const { return fileLabel_; }
    QLabel* timeLabel() const { return timeLabel_; }
    QProgressBar* bar() const { return bar_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* detailsButton() const { return details_; }

signals:
    // The close box or Escape: the run decides what it means.
    void closeRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void setTitleWith(const std::string& text, int32_t index);

    int32_t total_;
    int64_t totalBytes_;
    int64_t startedAt_;
    int32_t shownIndex_ = 0;
    int charWidth_ = 7;
    int maxChars_ = 40;
    bool mayClose_ = false;
    QLabel* fileLabel_;
    QLabel* timeLabel_;
    QProgressBar* bar_;
    QPushButton* ok_;
    QPushButton* details_;
    std::vector<std::string> failures_;
};

}  // namespace pixalto
