#pragma once
// The rows of the preferences pages, described by tables: each row has a
// label, one kind of control and the settings field it edits. Filling sets
// the controls from the records; reading stores them back.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "core/conversion_settings.h"
#include "core/general_settings.h"
#include "core/settings_table.h"
#include "gui/preferences/choosers.h"
#include "gui/preferences/slider_spin.h"

namespace pixalto {

struct Records {
    ConversionSettings& settings;
    GeneralSettings& general;
};

using IntField = std::variant<std::monostate, int32_t ConversionSettings::*, int8_t ConversionSettings::*,
                              int32_t GeneralSettings::*, int8_t GeneralSettings::*>;
using TextField = std::string ConversionSettings::*;

int fieldValue(const Records& records, const IntField& field);
void setFieldValue(Records& records, const IntField& field, int value);

enum class RowKind {
    List,          // drop-down list; the value is the entry's position
    Check,         // check box without text
    Number,        // digits only, with a unit list
    Slider,        // slider with spin
    Text,          // free text, stored cleaned
    ColourButton,  // swatch button with the colour's text
    Custom,        // the label only: the page makes the control
};

struct RowSpec {
    const char* label;  // key in group "Preferences"
    RowKind kind;
    const char* name;  // object name of the control: its field's name
    IntField field = {};
    std::vector<const char*> entries = {};  // list entries, or a number field's units
    IntField unitField = {};                // a number field's unit list, when it edits one
    int minimum = 0;
    int maximum = 0;
    SpinScale scale = SpinScale::Plain;
    TextField text = nullptr;
};

// The row of a setting, as the settings table describes it: its label, its
// field, its list entries or units and its range. A decimal setting's row
// edits no field itself (its page converts the value).
RowSpec tableRow(RowKind kind, const SettingField& field, IntField unitField = {},
                 SpinScale scale = SpinScale::Plain);

// A drop-down list of row k, filled with the texts of the keys.
QComboBox* addList(QWidget* page, int row, const std::vector<const char*>& keys, int width = 240);
QLabel* addLabel(QWidget* page, int row, const char* key);
// Sets a list to a code; a code without an entry leaves it without a selection.
void selectCode(QComboBox* list, int code);
QPixmap swatch(const QColor& colour, int width, int height);

class Row {
public:
    Row(QWidget* page, int index, const RowSpec& spec, const Choosers& choosers);
    void fill(const Records& records);
    // Stores the control into its field; a list without a selection keeps the field.
    void read(Records& records) const;
    void setEnabled(bool enabled);
    void setVisible(bool visible);
    // The label and every control of the row.
    std::vector<QWidget*> widgets() const;

    const RowSpec& spec;
    QLabel* label;
    QComboBox* list = nullptr;
    QCheckBox* check = nullptr;
    QLineEdit* edit = nullptr;  // number field, text field or colour text
    QComboBox* units = nullptr;
    QPushButton* colourButton = nullptr;
    std::unique_ptr<SliderSpin> slider;

private:
    void showColour(const QColor& colour);
};

// The rows of one table on one page, the first at row index first.
class RowSet {
public:
    RowSet(QWidget* page, const std::vector<RowSpec>& specs, const Choosers& choosers, int first = 0);
    void fill(const Records& records);
    void read(Records& records) const;
    Row& operator[](std::size_t i) { return *rows_[i]; }
    // Rows from..to (inclusive) enabled or not.
    void setEnabled(std::size_t from, std::size_t to, bool enabled);

private:
    std::vector<std::unique_ptr<Row>> rows_;
};

}  // namespace pixalto
