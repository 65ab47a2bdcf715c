#pragma once
// Every conversion setting, declared once: its field, its key in the settings
// file, its console option, its range or vocabulary, its description and its
// desktop label. The settings file, the console options and profile keys,
// the run's checks, the reference texts and the desktop's rows are built
// from this table.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/conversion_settings.h"
#include "core/option_kind.h"

namespace pixalto {

using SettingField = std::variant<int8_t ConversionSettings::*, int32_t ConversionSettings::*,
                                  float ConversionSettings::*, std::string ConversionSettings::*>;

// Default of the date settings in the settings file: the current date value.
inline constexpr std::string_view kDefaultNow = "now";

struct ValueRange {
    int32_t minimum;
    int32_t maximum;
    bool contains(int32_t value) const { return value >= minimum && value <= maximum; }
};

struct SettingRow {
    const char* name;  // the field's name, also the object name of its desktop control
    SettingField field;

    // The settings file: group, key and the default in the file's text form
    // (kDefaultNow for a date). A key with an input kind is written only when
    // that input kind is enabled (and read always).
    const char* fileGroup;
    const char* fileKey;
    const char* fileDefault;
    const char* inputKind = nullptr;

    // The console: the option in upper case with its "--" (empty: none) and
    // how it reads its value. A keyword reads a word of the vocabulary, and
    // the debug listing shows the word.
    std::string_view option = {};
    OptionKind kind = OptionKind::Number;
    int vocabulary = 0;
    int8_t ConversionSettings::*groupFlag = nullptr;  // the group the option switches on
    int8_t groupValue = 1;                            // what the group flag becomes
    int8_t switchValue = 1;                           // what a switch stores in its field
    bool groupNeedsNonZero = false;                   // a number of 0 leaves the group as it is
    std::string_view profileKey = {};                 // key in a profile file when it differs
    bool profileDropsQuotes = false;                  // profile text values lose their outer quotes

    // The reference: the value's placeholder (NUM, WORD, RRGGBB, ...) and the
    // option's sentences. Rows with a help place are listed, in that order,
    // in the console's help with the help text.
    const char* valueName = "";
    const char* description = "";
    int helpPlace = 0;
    const char* helpText = "";

    // The console's debug listing: the label before the value, or null when
    // the setting is not listed. A joining row adds its label and value to
    // the line of the row before it ("Width: 50 percent").
    const char* debugLabel = nullptr;
    bool debugJoins = false;

    // The values a user may choose (the desktop's slider, the run's checks);
    // a decimal setting's range is in hundredths.
    std::optional<ValueRange> range = std::nullopt;

    // The desktop: the label (a key in group "Preferences"; null: no row) and
    // the keys of a list's entries, or of a number's units.
    const char* label = nullptr;
    std::vector<const char*> choices = {};
};

// Every row, in the settings file's order.
const std::vector<SettingRow>& settingRows();

// The row of a field, or null.
const SettingRow* findSettingRow(const SettingField& field);
// The row of an upper-case console option, or null.
const SettingRow* findSettingOption(std::string_view option);
// The row of an upper-case profile key, or null.
const SettingRow* findProfileKey(std::string_view key);
// The key of a row in a profile file (upper case, with "--").
std::string_view profileKeyOf(const SettingRow& row);

// The value of a field as text: a text as it is, a decimal with two
// decimals ("2.20"), a whole number in decimal (a keyword's code too).
std::string settingValueText(const SettingField& field, const ConversionSettings& settings);

// The lower-case word of a keyword row's code, "" when it has none. A
// compression row's codes are its own choices ("zlib6" is PNG's 2).
std::string rowKeyword(const SettingRow& row, int code);

// The quality setting of an output format (jpgQuality for "jpg"), or null.
const SettingRow* qualitySettingOf(std::string_view outputExtension);

}  // namespace pixalto
