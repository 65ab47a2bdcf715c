#include "gui/preferences/page_rows.h"

#include <QPainter>
#include <QRegularExpressionValidator>

#include "config/language_table.h"
#include "gui/preferences/colour_text.h"
#include "gui/preferences/page_geometry.h"

namespace pixalto {

namespace {

QString text(const char* key) { return QString::fromStdString(languageText("Preferences", key)); }

// Digits only, at most nine of them, so that every number fits in 32 bits.
QLineEdit* addNumberField(QWidget* page, int row) {
    auto* field = new QLineEdit(page);
    field->setGeometry(kControlX, rowTop(row), 160, kFieldHeight);
    field->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,9}"), field));
    return field;
}

}  // namespace

int fieldValue(const Records& records, const IntField& field) {
    return std::visit(
        [&](auto member) -> int {
            using M = decltype(member);
            if constexpr (std::is_same_v<M, std::monostate>) return 0;
            else if constexpr (std::is_same_v<M, int32_t ConversionSettings::*> ||
                               std::is_same_v<M, int8_t ConversionSettings::*>)
                return records.settings.*member;
            else return records.general.*member;
        },
        field);
}

void setFieldValue(Records& records, const IntField& field, int value) {
    std::visit(
        [&](auto member) {
            using M = decltype(member);
            if constexpr (std::is_same_v<M, int32_t ConversionSettings::*>) records.settings.*member = value;
            else if constexpr (std::is_same_v<M, int8_t ConversionSettings::*>)
                records.settings.*member = static_cast<int8_t>(value);
            else if constexpr (std::is_same_v<M, int32_t GeneralSettings::*>) records.general.*member = value;
            else if constexpr (std::is_same_v<M, int8_t GeneralSettings::*>)
                records.general.*member = static_cast<int8_t>(value);
        },
        field);
}

RowSpec tableRow(RowKind kind, const SettingField& field, IntField unitField, SpinScale scale) {
    const SettingRow* row = findSettingRow(field);
    RowSpec spec{.label = row->label, .kind = kind, .name = row->name};
    std::visit(
        [&](auto member) {
            using M = decltype(member);
            if constexpr (std::is_same_v<M, std::string ConversionSettings::*>) spec.text = member;
            else if constexpr (!std::is_same_v<M, float ConversionSettings::*>) spec.field = member;
        },
        field);
    spec.entries = row->choices;
    spec.unitField = unitField;
    if (row->range) {
        spec.minimum = row->range->minimum;
        spec.maximum = row->range->maximum;
    }
    spec.scale = scale;
    return spec;
}

QLabel* addLabel(QWidget* page, int row, const char* key) {
    auto* label = new QLabel(text(key), page);
    label->setGeometry(10, labelTop(row), 160, 20);
    return label;
}

QComboBox* addList(QWidget* page, int row, const std::vector<const char*>& keys, int width) {
    auto* list = new QComboBox(page);
    list->setGeometry(kControlX, rowTop(row), width, kListHeight);
    for (const char* key : keys) list->addItem(text(key));
    return list;
}

void selectCode(QComboBox* list, int code) { list->setCurrentIndex(code >= 0 && code < list->count() ? code : -1); }

QPixmap swatch(const QColor& colour, int width, int height) {
    QPixmap pixmap(width, height);
    pixmap.fill(colour);
    QPainter painter(&pixmap);
    painter.setPen(QColor(128, 128, 128));
    painter.drawRect(0, 0, width - 1, height - 1);
    return pixmap;
}

Row::Row(QWidget* page, int index, const RowSpec& rowSpec, const Choosers& choosers)
    : spec(rowSpec), label(addLabel(page, index, rowSpec.label)) {
    QWidget* control = nullptr;
    switch (spec.kind) {
        case RowKind::List:
            control = list = addList(page, index, spec.entries);
            break;
        case RowKind::Check:
            control = check = new QCheckBox(page);
            check->setGeometry(kControlX, rowTop(index), kControlWidth, kFieldHeight);
            break;
        case RowKind::Number:
            control = edit = addNumberField(page, index);
            units = new QComboBox(page);
            units->setGeometry(340, rowTop(index) - 1, 70, kListHeight);
            for (const char* key : spec.entries) units->addItem(text(key));
            units->setObjectName(QString(spec.name) + ".unit");
            break;
        case RowKind::Slider:
            slider = std::make_unique<SliderSpin>(page, index, spec.minimum, spec.maximum, spec.scale);
            slider->slider->setObjectName(QString(spec.name) + ".slider");
            control = slider->spin;
            break;
        case RowKind::Text:
            control = edit = new QLineEdit(page);
            edit->setGeometry(kControlX, rowTop(index), kControlWidth, kFieldHeight);
            break;
        case RowKind::ColourButton:
            colourButton = new QPushButton(page);
            colourButton->setGeometry(kControlX, rowTop(index) - 1, 44, 22);
            colourButton->setIconSize(QSize(34, 12));
            colourButton->setAutoDefault(false);
            colourButton->setObjectName(QString(spec.name) + ".button");
            control = edit = new QLineEdit(page);
            edit->setGeometry(220, rowTop(index), 190, kFieldHeight);
            edit->setReadOnly(true);
            QObject::connect(colourButton, &QPushButton::clicked, colourButton, [this, &choosers] {
                const QColor shown = colourFromText(edit->text().toStdString());
                const std::optional<QColor> chosen = choosers.colour(colourButton->window(), shown);
                if (chosen && colourText(*chosen) != colourText(shown)) showColour(*chosen);
            });
            break;
        case RowKind::Custom:
            return;
    }
    control->setObjectName(spec.name);
    label->setBuddy(control);
}

void Row::showColour(const QColor& colour) {
    colourButton->setIcon(swatch(colour, 34, 12));
    edit->setText(QString::fromStdString(colourText(colour)));
}

void Row::fill(const Records& records) {
    const int value = fieldValue(records, spec.field);
    switch (spec.kind) {
        case RowKind::List: selectCode(list, value); break;
        case RowKind::Check: check->setChecked(value != 0); break;
        case RowKind::Number:
            edit->setText(QString::number(value));
            units->setCurrentIndex(std::holds_alternative<std::monostate>(spec.unitField)
                                       ? 0
                                       : std::max(0, std::min(fieldValue(records, spec.unitField), units->count() - 1)));
            break;
        case RowKind::Slider: slider->setValue(value); break;
        case RowKind::Text:
            edit->setText(QString::fromStdString(records.settings.*spec.text));
            edit->setCursorPosition(0);  // a long text shows its beginning
            break;
        case RowKind::ColourButton: showColour(colourFromText(records.settings.*spec.text)); break;
        case RowKind::Custom: break;
    }
}

void Row::read(Records& records) const {
    switch (spec.kind) {
        case RowKind::List:
            if (list->currentIndex() >= 0) setFieldValue(records, spec.field, list->currentIndex());
            break;
        case RowKind::Check: setFieldValue(records, spec.field, check->isChecked() ? 1 : 0); break;
        case RowKind::Number:
            setFieldValue(records, spec.field, edit->text().toInt());
            setFieldValue(records, spec.unitField, units->currentIndex());
            break;
        case RowKind::Slider: setFieldValue(records, spec.field, slider->value()); break;
        case RowKind::Text: records.settings.*spec.text = cleanedText(edit->text().toStdString()); break;
        case RowKind::ColourButton:
            records.settings.*spec.text = colourText(colourFromText(edit->text().toStdString()));
            break;
        case RowKind::Custom: break;
    }
}

std::vector<QWidget*> Row::widgets() const {
    std::vector<QWidget*> all;
    for (QWidget* widget : {static_cast<QWidget*>(label), static_cast<QWidget*>(list), static_cast<QWidget*>(check),
                            static_cast<QWidget*>(edit), static_cast<QWidget*>(units),
                            static_cast<QWidget*>(colourButton)})
        if (widget) all.push_back(widget);
    if (slider) all.insert(all.end(), {slider->slider, slider->spin});
    return all;
}

void Row::setEnabled(bool enabled) {
    for (QWidget* widget : widgets()) widget->setEnabled(enabled);
}

void Row::setVisible(bool visible) {
    for (QWidget* widget : widgets()) widget->setVisible(visible);
}

RowSet::RowSet(QWidget* page, const std::vector<RowSpec>& specs, const Choosers& choosers, int first) {
    for (std::size_t i = 0; i < specs.size(); ++i)
        rows_.push_back(std::make_unique<Row>(page, first + static_cast<int>(i), specs[i], choosers));
}

void RowSet::fill(const Records& records) {
    for (const auto& row : rows_) row->fill(records);
}

void RowSet::read(Records& records) const {
    for (const auto& row : rows_) row->read(records);
}

void RowSet::setEnabled(std::size_t from, std::size_t to, bool enabled) {
    for (std::size_t i = from; i <= to && i < rows_.size(); ++i) rows_[i]->setEnabled(enabled);
}

}  // namespace pixalto
