#include "gui/service_windows/link_label.h"

#include <QMouseEvent>

namespace pixalto {

LinkLabel::LinkLabel(const QString& text, std::string target, TargetOpener& opener, QWidget* parent)
    : QLabel(text, parent), target_(std::move(target)), opener_(opener) {
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, QColor(0, 0, 255));
    setPalette(colours);
    setCursor(Qt::PointingHandCursor);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    // A press that is dragged off the text and released elsewhere opens nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) opener_.openTarget(target_);
    QLabel::mouseReleaseEvent(event);
}

}  // namespace pixalto
