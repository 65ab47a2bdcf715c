#pragma once
// The progress window of a desktop conversion run: the file being converted,
// the time remaining, a bar from 0 to total + 1, and OK once the run has
// ended. It only shows; runConversionDialog drives it.
#include <QDialog>
#include <string>

#include "engine/run/jobs.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace pixalto {

class ConversionDialog : public QDialog {
    Q_OBJECT
public:
    ConversionDialog(QWidget* mainWindow, int32_t total);

    int32_t total() const { return total_; }
    // Characters of a path that fit the file label (at least 1).
    int maxChars() const { return maxChars_; }

    // A newer snapshot of the running worker: title, file, time and bar.
    // Nothing changes unless its progressIndex is greater than the one shown.
    void showProgress(const WorkerProgress& snapshot);
    // The run has ended (stopped: the stop question was answered Yes).
    void showEnded(bool stopped, int32_t resultCount);

    QLabel* fileLabel() const { return fileLabel_; }
    QLabel* timeLabel() const { return timeLabel_; }
    QProgressBar* bar() const { return bar_; }
    QPushButton* okButton() const { return ok_; }

signals:
    // The close box or Escape: the run decides what it means.
    void closeRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void setTitleWith(const std::string& text, int32_t index);

    int32_t total_;
    int32_t shownIndex_ = 0;
    int charWidth_ = 7;
    int maxChars_ = 40;
    bool mayClose_ = false;
    QLabel* fileLabel_;
    QLabel* timeLabel_;
    QProgressBar* bar_;
    QPushButton* ok_;
};

}  // namespace pixalto
