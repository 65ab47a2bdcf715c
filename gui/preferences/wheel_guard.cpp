#include "gui/preferences/wheel_guard.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>

namespace pixalto {
namespace {

class WheelGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Wheel) return false;
        const auto* control = qobject_cast<QWidget*>(watched);
        if (!control || control->hasFocus()) return false;
        event->ignore();  // on to the scroll area
        return true;
    }
};

bool takesTheWheel(const QWidget* w) {
    if (qobject_cast<const QScrollBar*>(w)) return false;  // of a list's popup: it scrolls that list
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QAbstractSlider*>(w);
}

}  // namespace

void guardWheelInScrollAreas(QWidget* dialog) {
    auto* guard = new WheelGuard(dialog);
    for (const QScrollArea* area : dialog->findChildren<QScrollArea*>()) {
        if (!area->widget()) continue;
        for (QWidget* control : area->widget()->findChildren<QWidget*>()) {
            if (!takesTheWheel(control)) continue;
            // The wheel alone must not give the focus either.
            if (control->focusPolicy() == Qt::WheelFocus) control->setFocusPolicy(Qt::StrongFocus);
            control->installEventFilter(guard);
        }
    }
}

}  // namespace pixalto
