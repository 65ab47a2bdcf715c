#include "gui/conversion_run/conversion_dialog.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "config/language_table.h"
#include "engine/run/run_estimate.h"
#include "gui/conversion_run/failed_files.h"
#include "gui/dialog_flags.h"
#include "services/progress_text.h"

namespace pixalto {
namespace {

constexpr int kDialogWidth = 300;
constexpr int kDialogHeight = 130;
// A run shorter than this shows no time estimate.
constexpr int32_t kFilesForTimeEstimate = 5;

QString text(const std::string& s) { return QString::fromStdString(s); }

std::string timeRemainingText(const std::string& value) {
    return fillPlaceholders(languageText("Dialog", "Time Remaining"), value);
}

}  // namespace

ConversionDialog::ConversionDialog(QWidget* mainWindow, int32_t total, int64_t totalBytes, int64_t startedAt)
    : QDialog(mainWindow, toolWindowFlags()), total_(total), totalBytes_(totalBytes), startedAt_(startedAt) {
    setWindowTitle(text(languageText("Dialog", "Convert Progress")));
    setFixedSize(kDialogWidth, kDialogHeight);

    fileLabel_ = new QLabel(this);
    fileLabel_->setGeometry(10, 13, 280, 20);
    timeLabel_ = new QLabel(text(timeRemainingText(languageText("Dialog", "Time Unknown"))), this);
    timeLabel_->setGeometry(10, 33, 280, 20);
    bar_ = new QProgressBar(this);
    bar_->setGeometry(10, 60, 280, 20);
    bar_->setRange(0, total + 1);
    bar_->setValue(0);
    bar_->setTextVisible(false);
    ok_ = new QPushButton(text(languageText("Dialog", "OK")), this);
    ok_->setGeometry(110, 95, 80, 25);
    ok_->setDefault(true);
    ok_->setEnabled(false);
    connect(ok_, &QPushButton::clicked, this, [this] {
        mayClose_ = true;
        accept();
    });
    details_ = new QPushButton(text(languageText("Dialog", "Details")), this);
    details_->setGeometry(200, 95, 90, 25);
    details_->hide();
    connect(details_, &QPushButton::clicked, this, [this] {
        auto* window = new FailedFilesWindow(this, failures_);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->open();
    });

    if (total < kFilesForTimeEstimate) {
        timeLabel_->hide();
        bar_->move(10, 50);
    }

    // The average character width of the window's font decides how much of a
    // path fits the file label.
    const int measured = QFontMetrics(font()).horizontalAdvance(QStringLiteral("abc123:\\-")) / 9;
    charWidth_ = measured > 0 ? measured : 7;
    maxChars_ = std::max(1, (kDialogWidth - 20) / charWidth_);
}

void ConversionDialog::setTitleWith(const std::string& title, int32_t index) {
    const std::string counts =
        fillPlaceholders(languageText("Msg", "Progress"), std::to_string(index), std::to_string(total_));
    setWindowTitle(text(title + " " + counts));
}

void ConversionDialog::showProgress(const WorkerProgress& snapshot, int64_t now) {
    if (snapshot.progressIndex <= 0) return;  // nothing started yet
    if (total_ >= kFilesForTimeEstimate) {
        const int64_t left =
            estimateMillisLeft(runFiguresAt(snapshot, total_, totalBytes_, startedAt_, now));
        if (left >= 0) timeLabel_->setText(text(timeRemainingText(formatDuration(left))));
    }
    const int32_t index = std::min(snapshot.finishedCount + 1, snapshot.progressIndex);
    if (index <= shownIndex_) return;
    setTitleWith(languageText("Dialog", "Convert Progress"), index);
    const std::string& file = snapshot.progressFile;
    const bool tooWide = static_cast<int64_t>(file.size()) * charWidth_ > kDialogWidth - 20;
    fileLabel_->setText(text(tooWide ? shortenPath(file, maxChars_) : file));
    bar_->setValue(index);
    shownIndex_ = index;
}

void ConversionDialog::showEnded(bool stopped, int32_t resultCount, const std::vector<std::string>& failures,
                                 size_t verificationFailures) {
    failures_ = failures;
    details_->setVisible(!failures_.empty());
    const std::string ended = languageText("Msg", stopped ? "Conversion is not complete" : "Conversion complete");
    setTitleWith(ended, shownIndex_);
    if (stopped) {
        fileLabel_->setText(text(ended));
    } else {
        fileLabel_->setText(text(fillPlaceholders(languageText("Msg", "Files converted"),
                                                  std::to_string(resultCount), std::to_string(total_))));
        timeLabel_->setText(text(timeRemainingText("00:00:00")));
        bar_->setValue(total_ + 1);
    }
    // A verifying run says how many files failed their check, on the line
    // of the time (shown for this).
    if (verificationFailures > 0) {
        timeLabel_->setText(text(fillPlaceholders(languageText("Msg", "Files failed verification"),
                                                  std::to_string(verificationFailures))));
        timeLabel_->show();
        bar_->move(10, 60);
    }
    ok_->setEnabled(true);
    ok_->setFocus();
}

void ConversionDialog::closeEvent(QCloseEvent* event) {
    if (mayClose_) {
        event->accept();
        return;
    }
    event->ignore();
    emit closeRequested();
}

void ConversionDialog::reject() { emit closeRequested(); }

}  // namespace pixalto
