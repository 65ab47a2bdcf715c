/*
 * Applies settings-table values to a ConversionSettings, either one value at a time through
 * storeSettingValue or in bulk from a profile file. loadProfile checks and reads the file, parses
 * it as INI and passes each first occurrence of a known key in group "CLI" to storeSettingValue.
 * The command line and profiles therefore share one conversion path. settingOptions filters the
 * table into a list that is built on the first call and reused afterwards.
 */
#include "cli/setting_options.h"

#include <sys/stat.h>

#include <set>

#include "config/ini_file.h"
#include "core/ascii_case.h"
#include "core/keywords.h"
#include "platform/files.h"

namespace pixalto {

const std::vector<std::reference_wrapper<const SettingRow>>& settingOptions() {
    // The list is initialised once, on the first call, and holds references to the rows that
    // settingRows returns, not copies of them.
    static const std::vector<std::reference_wrapper<const SettingRow>> options = [] {
        std::vector<std::reference_wrapper<const SettingRow>> rows;
        for (const SettingRow& row : settingRows())
            if (!row.option.empty()) rows.emplace_back(row);
        return rows;
    }();
    return options;
}

void storeSettingValue(const SettingOption& option, std::string_view value, ConversionSettings& settings) {
    // The group flag is decided apart from the field: with groupNeedsNonZero set, a value that
    // reads as 0 (such as "0" or "abc") leaves the group unchanged, while the field below is still
    // written.
    if (option.groupFlag && !(option.groupNeedsNonZero && readNumber(value) == 0))
        settings.*option.groupFlag = option.groupValue;
    std::visit(
        [&](auto member) {
            auto& field = settings.*member;
            using Field = std::remove_reference_t<decltype(field)>;
            // A text field takes the value verbatim whatever the kind; any other field converts by
            // kind and is narrowed to its own type by static_cast.
            if constexpr (std::is_same_v<Field, std::string>) {
                field = std::string(value);
            } else {
                switch (option.kind) {
                case OptionKind::Switch: field = static_cast<Field>(option.switchValue); break;
                case OptionKind::Keyword:
                    field = static_cast<Field>(parseKeyword(option.vocabulary, trimBlanks(value)));
                    break;
                case OptionKind::Decimal: field = static_cast<Field>(readDecimal(value)); break;
                // Every other kind reads the text with readNumber, so "$1F" stores 31.
                default: field = static_cast<Field>(readNumber(value)); break;
                }
            }
        },
        option.field);
}

bool loadProfile(const std::string& path, ConversionSettings& settings) {
    if (path.empty()) return false;
    // Only a regular file of sensible size is read: a folder, a pipe or a
    // device would block, fail or never end.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<uint64_t>(st.st_size) > kMaxProfileBytes)
        return false;
    std::string bytes;
    if (!readWholeFile(path, bytes, kMaxProfileBytes)) return false;
    const IniFile ini = parseIni(bytes);
    const IniGroup* group = ini.group("CLI");
    // A readable file without a "CLI" group still counts as loaded.
    if (!group) return true;
    std::set<std::string> seen;  // of duplicate keys the first counts
    for (const IniEntry& entry : group->entries) {
        // Keys are upper-cased before the duplicate check, so "Quality" and "QUALITY" count as one
        // key and only the first is applied.
        std::string key = upperAscii(entry.key);
        if (!seen.insert(key).second) continue;
        const SettingOption* option = findProfileKey(key);
        // Keys that no row uses are skipped without notice.
        if (!option) continue;
        std::string value(trimBlanks(entry.value));
        if (option->profileDropsQuotes) value = withoutOuterQuotes(value);
        storeSettingValue(*option, value, settings);
    }
    return true;
}

}  // namespace pixalto
