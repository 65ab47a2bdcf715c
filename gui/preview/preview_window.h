#pragma once
// The preview window: the selected file of the list before and after the
// conversion with the window's current settings, converted into memory on a
// worker thread, with the output's name, size in pixels and size in bytes.
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "gui/preview/preview_worker.h"

class QAbstractButton;
class QLabel;
class QScrollArea;

namespace pixalto {

class PicturePairView;

class PreviewWindow : public QWidget {
    Q_OBJECT
public:
    // What to convert now: the selected file with the current settings, or
    // nothing when no file is selected.
    using RequestSource = std::function<std::optional<PreviewRequest>()>;

    PreviewWindow(QWidget* parent, RequestSource source);

    // Converts again what the source gives now (after the events of this
    // turn, so that several changes at once convert once).
    void refresh();

    // For tests and the window's owner.
    PicturePairView* pictures() const { return pictures_; }
    QLabel* nameLine() const { return nameLine_; }
    QLabel* sizeLine() const { return sizeLine_; }
    QAbstractButton* splitButton() const { return splitButton_; }
    QAbstractButton* actualSizeButton() const { return actualSizeButton_; }
    // The result shown last; null before the first.
    const PreviewResult* shown() const { return shown_.get(); }
    // True while a conversion that will be shown is under way.
    bool converting() const { return awaited_ != 0; }

signals:
    // A result is shown (or the window shows that nothing is selected).
    void shownChanged();

protected:
    void keyPressEvent(class QKeyEvent* event) override;

private:
    void convertNow();
    void showResult(const std::shared_ptr<const PreviewResult>& result);
    void applyView();

    RequestSource source_;
    PreviewWorker* worker_;
    PicturePairView* pictures_;
    QScrollArea* scroller_;
    QLabel* nameLine_;
    QLabel* sizeLine_;
    QAbstractButton* sideBySideButton_;
    QAbstractButton* splitButton_;
    QAbstractButton* fitButton_;
    QAbstractButton* actualSizeButton_;
    std::shared_ptr<const PreviewResult> shown_;
    uint64_t awaited_ = 0;
    bool refreshPosted_ = false;
};

}  // namespace pixalto
