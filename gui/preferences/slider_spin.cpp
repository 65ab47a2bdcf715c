#include "gui/preferences/slider_spin.h"

#include <QLineEdit>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>

#include "gui/preferences/page_geometry.h"

namespace pixalto {

namespace {

constexpr int kMaxTypedDigits = 9;  // keeps every typed number inside 32 bits

bool allDigits(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

}  // namespace

ValueSpin::ValueSpin(QWidget* parent, SpinScale scale) : QSpinBox(parent), scale_(scale) {
    setKeyboardTracking(true);
}

long long ValueSpin::typedValue(const QString& text) const {
    if (scale_ == SpinScale::Hundredths) return std::llround(text.toDouble() * 100.0);
    return text.toLongLong();
}

QValidator::State ValueSpin::validate(QString& text, int&) const {
    if (text.isEmpty()) return QValidator::Acceptable;
    QStringView rest(text);
    if (scale_ == SpinScale::Hundredths) {
        const qsizetype point = rest.indexOf(u'.');
        const QStringView whole = point < 0 ? rest : rest.left(point);
        const QStringView fraction = point < 0 ? QStringView() : rest.mid(point + 1);
        if (!allDigits(whole) || !allDigits(fraction) || whole.size() > 3 || fraction.size() > 2)
            return QValidator::Invalid;
        return whole.isEmpty() && fraction.isEmpty() ? QValidator::Intermediate : QValidator::Acceptable;
    }
    if (minimum() < 0 && rest.startsWith(u'-')) rest = rest.mid(1);
    if (!allDigits(rest) || rest.size() > kMaxTypedDigits) return QValidator::Invalid;
    return rest.isEmpty() ? QValidator::Intermediate : QValidator::Acceptable;
}

int ValueSpin::valueFromText(const QString& text) const {
    return static_cast<int>(std::clamp<long long>(typedValue(text), minimum(), maximum()));
}

QString ValueSpin::textFromValue(int value) const {
    if (scale_ == SpinScale::Hundredths) return QString::number(value / 100.0, 'f', 2);
    return QString::number(value);
}

SliderSpin::SliderSpin(QWidget* page, int row, int minimum, int maximum, SpinScale scale)
    : slider(new QSlider(Qt::Horizontal, page)),
      spin(new ValueSpin(page, scale)),
      offset_(scale == SpinScale::Shifted ? 100 : 0) {
    slider->setGeometry(kControlX, rowTop(row), 170, 20);
    spin->setGeometry(340, rowTop(row), 70, 20);
    spin->setRange(minimum, maximum);
    slider->setRange(minimum + offset_, maximum + offset_);
    // The connections hold the widgets, never this object: the rows that own
    // it go before the dialog's widgets, and a spin that loses the focus while
    // the dialog closes still finishes its editing.
    QObject::connect(slider, &QSlider::valueChanged, spin,
                     [s = spin, offset = offset_](int position) { s->setValue(position - offset); });
    QObject::connect(spin, &QSpinBox::valueChanged, slider, [sl = slider, offset = offset_](int value) {
        const QSignalBlocker quiet(sl);
        sl->setValue(value + offset);
    });
    QObject::connect(spin->lineEdit(), &QLineEdit::textChanged, spin,
                     [s = spin](const QString& text) { takeTypedText(s, text); });
    QObject::connect(spin, &QAbstractSpinBox::editingFinished, spin,
                     [s = spin] { s->lineEdit()->setText(s->shownText(s->value())); });
}

// The spin has already taken the typed number, clamped, and moved the
// slider. A number beyond the range that further digits cannot bring back is
// rewritten at once; one still being typed (0 where the range starts at 1)
// when editing ends.
void SliderSpin::takeTypedText(ValueSpin* spin, const QString& text) {
    const long long typed = spin->typedValue(text);
    if (!text.isEmpty() && (typed > spin->maximum() || (typed < 0 && typed < spin->minimum())))
        spin->lineEdit()->setText(spin->shownText(spin->value()));
}

void SliderSpin::setValue(int value) {
    spin->setValue(value);
    const QSignalBlocker quiet(slider);
    slider->setValue(spin->value() + offset_);
}

}  // namespace pixalto
