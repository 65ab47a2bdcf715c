#include "gui/preview/picture_pair_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace pixalto {

namespace {

constexpr int kGap = 8;           // between the pictures side by side
constexpr int kLabelMargin = 4;

// The size of the picture fitted into the area, centred in it; never larger
// than the picture.
QRect fittedInto(const QSize& picture, const QRect& area) {
    if (picture.isEmpty() || area.isEmpty()) return {};
    const QSize size = picture.width() <= area.width() && picture.height() <= area.height()
                           ? picture
                           : picture.scaled(area.size(), Qt::KeepAspectRatio);
    return QRect(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2,
                 size.width(), size.height());
}

QSize sizeOf(const QImage& image) { return image.isNull() ? QSize(0, 0) : image.size(); }

}  // namespace

PicturePairView::PicturePairView(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PicturePairView::setBefore(const QImage& full, const QImage& reduced) {
    before_ = full;
    beforeReduced_ = reduced;
    updateSize();
}

void PicturePairView::setAfter(const QImage& full, const QImage& reduced) {
    after_ = full;
    afterReduced_ = reduced;
    updateSize();
}

void PicturePairView::setLabels(const QString& before, const QString& after) {
    beforeLabel_ = before;
    afterLabel_ = after;
    update();
}

void PicturePairView::setArrangement(Arrangement arrangement) {
    arrangement_ = arrangement;
    setCursor(arrangement == Arrangement::Split ? Qt::SplitHCursor : Qt::ArrowCursor);
    updateSize();
}

void PicturePairView::setFitted(bool fitted) {
    fitted_ = fitted;
    updateSize();
}

void PicturePairView::setSplitPosition(double position) {
    split_ = std::clamp(position, 0.0, 1.0);
    update();
}

QSize PicturePairView::naturalSize() const {
    const QSize before = sizeOf(before_), after = sizeOf(after_);
    if (arrangement_ == Arrangement::Split) return after.isEmpty() ? before : after;
    return QSize(before.width() + kGap + after.width(), std::max(before.height(), after.height()));
}

QSize PicturePairView::sizeHint() const { return fitted_ ? QSize(640, 400) : naturalSize(); }

// At its own size the widget is as large as the pictures (the scroll area
// scrolls it); fitted it takes what the scroll area gives.
void PicturePairView::updateSize() {
    if (fitted_) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        setFixedSize(naturalSize().expandedTo(QSize(1, 1)));
    }
    updateGeometry();
    update();
}

QRect PicturePairView::beforeArea() const {
    if (arrangement_ == Arrangement::Split) return afterArea();
    const int half = (width() - kGap) / 2;
    if (!fitted_) return QRect(QPoint(0, 0), sizeOf(before_));
    return fittedInto(sizeOf(before_), QRect(0, 0, half, height()));
}

QRect PicturePairView::afterArea() const {
    const QSize after = sizeOf(after_).isEmpty() && arrangement_ == Arrangement::Split ? sizeOf(before_) : sizeOf(after_);
    if (arrangement_ == Arrangement::Split)
        return fitted_ ? fittedInto(after, rect()) : QRect(QPoint(0, 0), after);
    const int half = (width() - kGap) / 2;
    if (!fitted_) return QRect(QPoint(sizeOf(before_).width() + kGap, 0), after);
    return fittedInto(after, QRect(half + kGap, 0, width() - half - kGap, height()));
}

void PicturePairView::drawPicture(QPainter& painter, const QRect& area, const QImage& full,
                                  const QImage& reduced) const {
    if (area.isEmpty() || full.isNull()) return;
    // Fitted, the reduced copy serves whenever it is not smaller than the area.
    const bool useReduced = !reduced.isNull() && reduced.width() >= area.width() && reduced.height() >= area.height();
    const QImage& source = useReduced ? reduced : full;
    if (source.size() == area.size()) painter.drawImage(area.topLeft(), source);
    else painter.drawImage(area, source);
}

void PicturePairView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Dark));
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QRect beforeRect = beforeArea();
    const QRect afterRect = afterArea();
    if (arrangement_ == Arrangement::SideBySide) {
        drawPicture(painter, beforeRect, before_, beforeReduced_);
        drawPicture(painter, afterRect, after_, afterReduced_);
    } else {
        const int splitX = afterRect.x() + static_cast<int>(split_ * afterRect.width());
        painter.save();
        painter.setClipRect(QRect(afterRect.x(), afterRect.y(), splitX - afterRect.x(), afterRect.height()));
        drawPicture(painter, afterRect, before_, beforeReduced_);
        painter.setClipRect(QRect(splitX, afterRect.y(), afterRect.right() + 1 - splitX, afterRect.height()));
        drawPicture(painter, afterRect, after_, afterReduced_);
        painter.restore();
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.drawLine(splitX, afterRect.top(), splitX, afterRect.bottom());
    }
    // The labels in the top corners of their pictures.
    const QFontMetrics metrics(font());
    const auto label = [&](const QString& text, const QRect& area, bool right) {
        if (text.isEmpty() || area.isEmpty()) return;
        QRect box = metrics.boundingRect(text).adjusted(-kLabelMargin, -kLabelMargin / 2, kLabelMargin, kLabelMargin / 2);
        box.moveTop(area.top() + kLabelMargin);
        if (right) box.moveRight(area.right() - kLabelMargin);
        else box.moveLeft(area.left() + kLabelMargin);
        painter.fillRect(box, QColor(0, 0, 0, 150));
        painter.setPen(Qt::white);
        painter.drawText(box, Qt::AlignCenter, text);
    };
    label(beforeLabel_, arrangement_ == Arrangement::Split ? afterRect : beforeRect, false);
    label(afterLabel_, afterRect, arrangement_ == Arrangement::Split);
}

void PicturePairView::mousePressEvent(QMouseEvent* event) {
    if (arrangement_ != Arrangement::Split || event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    mouseMoveEvent(event);
}

void PicturePairView::mouseMoveEvent(QMouseEvent* event) {
    if (arrangement_ != Arrangement::Split || !(event->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(event);
    const QRect area = afterArea();
    if (area.width() > 0) setSplitPosition(static_cast<double>(event->position().x() - area.x()) / area.width());
}

}  // namespace pixalto
