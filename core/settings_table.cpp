#include "core/settings_table.h"

#include <cstdio>
#include <type_traits>

#include "core/ascii_case.h"
#include "core/keywords.h"
#include "core/settings_rows.h"

namespace pixalto {

namespace {

std::vector<SettingRow> allRows() {
    std::vector<SettingRow> rows;
    for (auto part : {outputSettingRows, pictureSettingRows, watermarkSettingRows, advancedSettingRows}) {
        std::vector<SettingRow> more = part();
        rows.insert(rows.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    }
    return rows;
}

}  // namespace

const std::vector<SettingRow>& settingRows() {
    static const std::vector<SettingRow> rows = allRows();
    return rows;
}

const SettingRow* findSettingRow(const SettingField& field) {
    for (const SettingRow& row : settingRows())
        if (row.field == field) return &row;
    return nullptr;
}

std::string rowKeyword(const SettingRow& row, int code) {
    if (row.vocabulary != kVocCompression) return keywordFor(row.vocabulary, code);
    if (code < 0 || static_cast<size_t>(code) >= row.choices.size()) return {};
    return lowerAscii(row.choices[static_cast<size_t>(code)]);
}

std::string settingValueText(const SettingField& field, const ConversionSettings& settings) {
    return std::visit(
        [&](auto member) -> std::string {
            const auto& value = settings.*member;
            using Value = std::remove_cvref_t<decltype(value)>;
            if constexpr (std::is_same_v<Value, std::string>) {
                return value;
            } else if constexpr (std::is_same_v<Value, float>) {
                char text[64];
                std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
                return text;
            } else {
                return std::to_string(static_cast<int>(value));
            }
        },
        field);
}

const SettingRow* findSettingOption(std::string_view option) {
    if (option.empty()) return nullptr;
    for (const SettingRow& row : settingRows())
        if (row.option == option) return &row;
    return nullptr;
}

std::string_view profileKeyOf(const SettingRow& row) {
    return row.profileKey.empty() ? row.option : row.profileKey;
}

const SettingRow* findProfileKey(std::string_view key) {
    if (key.empty()) return nullptr;
    for (const SettingRow& row : settingRows())
        if (!row.option.empty() && profileKeyOf(row) == key) return &row;
    return nullptr;
}

const SettingRow* qualitySettingOf(std::string_view outputExtension) {
    const std::string name = lowerAscii(outputExtension) + "Quality";
    for (const SettingRow& row : settingRows())
        if (name == row.name && std::holds_alternative<int32_t ConversionSettings::*>(row.field)) return &row;
    return nullptr;
}

}  // namespace pixalto
