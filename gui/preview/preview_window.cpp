#include "gui/preview/preview_window.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/language_table.h"
#include "gui/preview/picture_pair_view.h"
#include "platform/paths.h"

namespace pixalto {

namespace {

QString previewText(const char* key) { return QString::fromStdString(languageText("Preview", key)); }

QToolButton* choiceButton(const char* key, QButtonGroup* group, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(previewText(key));
    button->setCheckable(true);
    button->setAutoRaise(true);
    group->addButton(button);
    return button;
}

}  // namespace

PreviewWindow::PreviewWindow(QWidget* parent, RequestSource source)
    : QWidget(parent, Qt::Window), source_(std::move(source)), worker_(new PreviewWorker(this)) {
    setObjectName(QStringLiteral("previewWindow"));
    setWindowTitle(previewText("Title"));

    auto* arrangement = new QButtonGroup(this);
    sideBySideButton_ = choiceButton("Side by Side", arrangement, this);
    splitButton_ = choiceButton("Split", arrangement, this);
    auto* zoom = new QButtonGroup(this);
    fitButton_ = choiceButton("Fit", zoom, this);
    actualSizeButton_ = choiceButton("Actual Size", zoom, this);
    sideBySideButton_->setChecked(true);
    fitButton_->setChecked(true);
    auto* choices = new QHBoxLayout;
    choices->addWidget(sideBySideButton_);
    choices->addWidget(splitButton_);
    choices->addSpacing(16);
    choices->addWidget(fitButton_);
    choices->addWidget(actualSizeButton_);
    choices->addStretch(1);

    pictures_ = new PicturePairView;
    pictures_->setLabels(previewText("Before"), previewText("After"));
    scroller_ = new QScrollArea(this);
    scroller_->setWidget(pictures_);
    scroller_->setAlignment(Qt::AlignCenter);

    nameLine_ = new QLabel(this);
    sizeLine_ = new QLabel(this);
    nameLine_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    nameLine_->setObjectName(QStringLiteral("previewName"));
    sizeLine_->setObjectName(QStringLiteral("previewSize"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addWidget(scroller_, 1);
    layout->addWidget(nameLine_);
    layout->addWidget(sizeLine_);

    connect(arrangement, &QButtonGroup::buttonClicked, this, [this] { applyView(); });
    connect(zoom, &QButtonGroup::buttonClicked, this, [this] { applyView(); });
    connect(worker_, &PreviewWorker::finished, this, &PreviewWindow::showResult);
    applyView();

    // 1/96 inch units that scale with the screen.
    const double scale = logicalDpiX() / 96.0;
    resize(static_cast<int>(900 * scale), static_cast<int>(620 * scale));
}

void PreviewWindow::applyView() {
    pictures_->setArrangement(splitButton_->isChecked() ? PicturePairView::Arrangement::Split
                                                        : PicturePairView::Arrangement::SideBySide);
    const bool fitted = fitButton_->isChecked();
    pictures_->setFitted(fitted);
    scroller_->setWidgetResizable(fitted);
}

void PreviewWindow::refresh() {
    if (refreshPosted_) return;
    refreshPosted_ = true;
    QTimer::singleShot(0, this, [this] {
        refreshPosted_ = false;
        convertNow();
    });
}

void PreviewWindow::convertNow() {
    std::optional<PreviewRequest> request = source_ ? source_() : std::nullopt;
    if (!request) {
        awaited_ = 0;
        shown_.reset();
        pictures_->setBefore({}, {});
        pictures_->setAfter({}, {});
        nameLine_->setText(previewText("No Selection"));
        sizeLine_->clear();
        emit shownChanged();
        return;
    }
    awaited_ = worker_->request(std::move(*request));
    sizeLine_->setText(previewText("Converting"));
}

void PreviewWindow::showResult(const std::shared_ptr<const PreviewResult>& result) {
    // An older request's result is passed over: a newer one is on its way.
    if (!result || result->number != awaited_) return;
    pictures_->setBefore(result->before, result->beforeReduced);
    pictures_->setAfter(result->after, result->afterReduced);
    const ConvertOutcome& outcome = result->outcome;
    if (result->stage == PreviewResult::Stage::Before) return;
    nameLine_->setText(QString::fromStdString(
        fillPlaceholders(languageText("Preview", "Output Name"), filePart(outcome.outputPath))));
    const std::string width = std::to_string(result->after.width()), height = std::to_string(result->after.height());
    if (result->stage == PreviewResult::Stage::After) {
        sizeLine_->setText(QString::fromStdString(
            fillPlaceholders(languageText("Preview", "Output Size Pending"), width, height)));
        return;
    }
    awaited_ = 0;
    shown_ = result;
    if (outcome.converted) {
        const QLocale locale;
        sizeLine_->setText(QString::fromStdString(
            fillPlaceholders(languageText("Preview", "Output Size"), width, height,
                             locale.toString(static_cast<qulonglong>(result->encodedBytes)).toStdString())));
    } else {
        sizeLine_->setText(
            QString::fromStdString(fillPlaceholders(languageText("Preview", "Not Converted"), outcome.reason)));
    }
    emit shownChanged();
}

void PreviewWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace pixalto
