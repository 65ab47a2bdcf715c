/*
 * Reads and writes the program's settings file, an INI text whose keys come from one ordered list:
 * the general and window keys, then one key per settings-table row, then the history keys. Loading
 * looks up each key in the parsed file and falls back to the key's default text when the key is
 * missing or unusable. It stores the value through a member pointer into ConversionSettings or
 * GeneralSettings, then migrates values of older layouts by the cfg key. Writing walks the same
 * list, emits a group header at each change of group and one value line per key, and stamps the
 * current layout version.
 */
#include "config/settings_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>
#include <variant>

#include "config/ini_file.h"
#include "core/ascii_case.h"
#include "core/format_catalogue.h"
#include "core/settings_table.h"
#include "platform/dates.h"
#include "platform/files.h"

namespace pixalto {

namespace {

using C = ConversionSettings;
using G = GeneralSettings;

// The field a key is stored in; its type is the key's kind: text, 32-bit
// number, 8-bit number (low byte kept) or floating point.
using FieldRef = std::variant<std::string C::*, int32_t C::*, int8_t C::*, float C::*, std::string G::*,
                              int32_t G::*, int8_t G::*>;

struct SettingKey {
    const char* group;
    const char* key;
    FieldRef field;
    std::string_view defaultValue;  // in the file's own text form, or kDefaultNow
    // Written only when Save Window Position is set.
    bool windowGeometry = false;
    // Written only when this input kind is enabled (read always).
    const char* inputKind = nullptr;
};

// The program's own keys before the conversion settings, in file order.
const SettingKey kGeneralKeys[] = {
    {"General", "CFG", &G::cfg, "0"},
    {"General", "Language", &G::language, "en"},
    {"General", "Update Range", &G::updateRange, "2"},
    {"General", "Update Date", &G::updateDate, kDefaultNow},
    {"General", "Save Window Position", &G::saveWindowPosition, "1"},

    {"Window", "IsMaximized", &G::isMaximized, "0", true},
    {"Window", "Width", &G::windowWidth, "510", true},
    {"Window", "Height", &G::windowHeight, "330", true},
    {"Window", "X", &G::windowX, "100", true},
    {"Window", "Y", &G::windowY, "100", true},

    {"Interface", "UI Theme", &G::uiTheme, "handdrawn"},
    {"Interface", "UI Size", &G::uiSize, "2"},
};

// The program's own keys after the conversion settings.
const SettingKey kHistoryKeys[] = {
    {"File", "Recent Out Folders", &G::recentOutFolders, ""},
    {"File", "Recent Files", &G::recentFiles, ""},

    {"Privacy", "Clean Recent Files", &G::cleanRecentFiles, "0"},
};

// Every key of the file, in file order: the program's own keys around the
// rows of the settings table. It gives the defaults of keys missing from a
// file, drives the reading and the writing.
const std::vector<SettingKey>& settingKeys() {
    static const std::vector<SettingKey> keys = [] {
        std::vector<SettingKey> all(std::begin(kGeneralKeys), std::end(kGeneralKeys));
        for (const SettingRow& row : settingRows()) {
            // The visit compiles only when each alternative of a row's field is also an
            // alternative of FieldRef.
            const FieldRef field = std::visit([](auto member) { return FieldRef(member); }, row.field);
            all.push_back({row.fileGroup, row.fileKey, field, row.fileDefault, false, row.inputKind});
        }
        all.insert(all.end(), std::begin(kHistoryKeys), std::end(kHistoryKeys));
        return all;
    }();
    return keys;
}

template <class Conversion, class General>
struct Records {
    Conversion& conversion;
    General& general;
};

template <class Rec, class T, class Owner>
auto& fieldOf(Rec& records, T Owner::*member) {
    // The record is chosen at compile time by the member's owning class.
    if constexpr (std::is_same_v<Owner, ConversionSettings>)
        return records.conversion.*member;
    else
        return records.general.*member;
}

// Sign and leading digits; text without them reads as 0. Nothing when the
// number does not fit in 32 bits.
std::optional<int32_t> leadingInteger(std::string_view text) {
    // The value builds up in 64 bits and is checked after each digit against INT32_MAX + 1, one
    // beyond the maximum, so "-2147483648" fits while "2147483648" passes the loop and fails the
    // final check. Empty text or "abc" gives 0, not nothing.
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
        if (value > int64_t{INT32_MAX} + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(value);
}

std::optional<float> leadingFloat(std::string_view text) {
    // The three words must match the whole text, ignoring case; they are the forms that
    // formatValue writes.
    if (equalsIgnoringAsciiCase(text, "+Infinity")) return INFINITY;
    if (equalsIgnoringAsciiCase(text, "-Infinity")) return -INFINITY;
    if (equalsIgnoringAsciiCase(text, "NaN")) return NAN;
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Only a plain decimal number counts; whatever follows it is ignored.
    size_t length = 0;
    while (length < text.size() && text[length] >= '0' && text[length] <= '9') ++length;
    if (length < text.size() && text[length] == '.') {
        ++length;
        while (length < text.size() && text[length] >= '0' && text[length] <= '9') ++length;
    }
    float value = 0.0f;
    // No digits, or a lone ".", leaves 0. "-.5x" reads as -0.5, because only ".5" is handed to
    // from_chars.
    if (length > 0 && !(length == 1 && text[0] == '.')) {
        const auto result = std::from_chars(text.data(), text.data() + length, value, std::chars_format::fixed);
        // A number too large for float makes from_chars fail, and then the default applies.
        if (result.ec != std::errc()) return std::nullopt;
    }
    return negative ? -value : value;
}

bool parseInto(std::string& field, std::string_view text) {
    field.assign(text);
    return true;
}

bool parseInto(int32_t& field, std::string_view text) {
    const std::optional<int32_t> number = leadingInteger(text);
    if (number) field = *number;
    return number.has_value();
}

bool parseInto(int8_t& field, std::string_view text) {
    const std::optional<int32_t> number = leadingInteger(text);
    // Only the low 8 bits are kept: 300 becomes 44 and 255 becomes -1.
    if (number) field = static_cast<int8_t>(static_cast<uint8_t>(static_cast<uint32_t>(*number) & 0xFFu));
    return number.has_value();
}

bool parseInto(float& field, std::string_view text) {
    const std::optional<float> number = leadingFloat(text);
    if (number) field = *number;
    return number.has_value();
}

std::string defaultText(const SettingKey& key) {
    // The default is compared with kDefaultNow by content; that marker becomes today's date value.
    return key.defaultValue == kDefaultNow ? std::to_string(localDateValueNow()) : std::string(key.defaultValue);
}

// Stores the text in the key's field; an unusable text gives the default.
template <class Rec>
void storeValue(Rec& records, const SettingKey& key, std::string_view text) {
    std::visit(
        [&](auto member) {
            auto& field = fieldOf(records, member);
            // If the default text fails as well, the field keeps what it held.
            if (!parseInto(field, text)) parseInto(field, defaultText(key));
        },
        key.field);
}

// A value stays on its one line: line breaks inside a text become blanks.
std::string formatValue(const std::string& text) {
    std::string out = text;
    std::replace(out.begin(), out.end(), '\r', ' ');
    std::replace(out.begin(), out.end(), '\n', ' ');
    return out;
}

std::string formatValue(int32_t number) { return std::to_string(number); }
std::string formatValue(int8_t number) { return std::to_string(static_cast<int>(number)); }

std::string formatValue(float number) {
    if (std::isnan(number)) return "NaN";
    if (std::isinf(number)) return number > 0 ? "+Infinity" : "-Infinity";
    char buffer[64];
    // Six fixed decimals, so 0.5 is written as 0.500000. 64 bytes hold the widest float: about 39
    // integer digits plus sign, point and six decimals.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::fixed, 6);
    return std::string(buffer, result.ptr);
}

bool isInputKindEnabled(std::string_view kind) {
    // The kind must match an enabled input extension exactly, letter case included.
    const std::vector<std::string>& kinds = inputExtensions();
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

void migrateOldLayout(const IniFile& file, ConversionSettings& settings, int32_t cfg) {
    // Each step applies only to files written before that layout number, so a file of layout 10
    // gets all three. ".%ext%" is appended only when the mask has no "%ext%" yet.
    if (cfg < 11 && settings.filenameMask.find("%ext%") == std::string::npos) settings.filenameMask += ".%ext%";
    // A nonzero rawLoadAs moves up by two; 0 stays 0.
    if (cfg < 14 && settings.rawLoadAs != 0) settings.rawLoadAs += 2;
    if (cfg < 19) {
        const auto colourModel = [&](std::string_view group, std::string_view key) {
            const std::optional<std::string> text = file.value(group, key);
            // A missing or unreadable old key counts as 0, and 0 leaves the current value
            // untouched.
            return text ? leadingInteger(*text).value_or(0) : 0;
        };
        if (const int32_t psd = colourModel("Input", "PSD Color Model"); psd != 0) settings.psdColorMode = psd;
        if (const int32_t tiff = colourModel("Output", "TIFF Color Model"); tiff != 0) settings.tiffColorMode = tiff;
    }
}

}  // namespace

bool loadSettingsFrom(const std::string& path, ConversionSettings& settings, GeneralSettings& general) {
    std::string bytes;
    if (!readWholeFile(path, bytes, kMaxSettingsFileBytes)) {
        // An unreadable file gives the desktop defaults in place of the per-key defaults, and
        // false.
        applyDesktopDefaults(settings, general);
        return false;
    }
    const IniFile file = parseIni(bytes);
    Records<ConversionSettings, GeneralSettings> records{settings, general};
    // A key absent from the file gets its default text, and file keys that are not in the list are
    // ignored.
    for (const SettingKey& key : settingKeys()) {
        const std::optional<std::string> text = file.value(key.group, key.key);
        storeValue(records, key, text ? *text : defaultText(key));
    }
    // Migration runs after every key is stored, so it amends values already read. A file without a
    // cfg key reads the default "0", which triggers every step.
    migrateOldLayout(file, settings, general.cfg);
    return true;
}

std::string settingsFileText(const ConversionSettings& settings, const GeneralSettings& general) {
    // A copy is stamped, so the caller's cfg stays as it was.
    GeneralSettings written = general;
    written.cfg = kSettingsLayoutVersion;
    const Records<const ConversionSettings, const GeneralSettings> records{settings, written};

    // Output starts with a byte-order mark and an empty line, and every line ends in CR LF.
    std::string out = "\xEF\xBB\xBF\r\n";
    std::string_view group;
    for (const SettingKey& key : settingKeys()) {
        // Groups are compared by text, and a header is written at each change. Keys of one group
        // must therefore sit together in the list, or the group appears twice, and parseIni then
        // merges the two parts.
        if (key.group != group) {
            if (!group.empty()) out += "; \r\n";
            group = key.group;
            out.append(1, '[').append(group).append("]\r\n");
        }
        // Skipped keys still get their group's header, so a group can appear with no keys.
        if (key.windowGeometry && written.saveWindowPosition == 0) continue;
        if (key.inputKind != nullptr && !isInputKindEnabled(key.inputKind)) continue;
        out += key.key;
        out += " = ";
        out += std::visit([&](auto member) { return formatValue(fieldOf(records, member)); }, key.field);
        out += "\r\n";
    }
    out += "; \r\n";
    return out;
}

bool saveSettingsTo(const std::string& path, const ConversionSettings& settings, const GeneralSettings& general) {
    return writeFileAtomically(path, settingsFileText(settings, general));
}

}  // namespace pixalto
