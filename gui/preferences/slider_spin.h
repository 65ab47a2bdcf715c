#pragma once
// The slider with its spin field: both show the same number within a range.
// A plain row shows the value on both; a shifted row runs its slider 100
// above the value (brightness, contrast); a hundredths row (gamma) keeps
// value x 100 in both and writes the spin's text with two decimals.
#include <QSlider>
#include <QSpinBox>

namespace pixalto {

enum class SpinScale { Plain, Shifted, Hundredths };

// A spin field that takes any number typed and clamps it to its range.
class ValueSpin : public QSpinBox {
public:
    ValueSpin(QWidget* parent, SpinScale scale);
    // The number a text stands for, before clamping; empty reads as 0.
    long long typedValue(const QString& text) const;
    // The text the spin shows for a value.
    QString shownText(int value) const { return textFromValue(value); }
    using QSpinBox::lineEdit;

protected:
    QValidator::State validate(QString& text, int& pos) const override;
    int valueFromText(const QString& text) const override;
    QString textFromValue(int value) const override;

private:
    SpinScale scale_;
};

class SliderSpin {
public:
    // Row k of a page: slider at (170, 10 + 30k), spin at (340, 10 + 30k).
    SliderSpin(QWidget* page, int row, int minimum, int maximum, SpinScale scale);
    void setValue(int value);
    int value() const { return spin->value(); }
    QSlider* slider;
    ValueSpin* spin;

private:
    int offset_;
    static void takeTypedText(ValueSpin* spin, const QString& text);
};

}  // namespace pixalto
