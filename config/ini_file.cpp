/*
 * Parses INI text line by line into groups of key/value entries and answers lookups over them that
 * ignore ASCII case. parseIni keeps a pointer to the current group, so lines before any group
 * header are dropped, and so are lines without "=". Lookups scan in order and return the first
 * match, which is how the first of duplicate keys wins.
 */
#include "config/ini_file.h"

#include "core/ascii_case.h"
#include "platform/files.h"

namespace pixalto {

// Only blanks and tabs are trimmed; a CR or other whitespace stays in place.
std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

std::optional<std::string> IniGroup::value(std::string_view key) const {
    for (const IniEntry& e : entries)
        if (equalsIgnoringAsciiCase(e.key, key)) return e.value;
    return std::nullopt;
}

const IniGroup* IniFile::group(std::string_view name) const {
    for (const IniGroup& g : groups)
        if (equalsIgnoringAsciiCase(g.name, name)) return &g;
    return nullptr;
}

std::optional<std::string> IniFile::value(std::string_view groupName, std::string_view key) const {
    const IniGroup* g = group(groupName);
    return g ? g->value(key) : std::nullopt;
}

IniFile parseIni(std::string_view text) {
    IniFile ini;
    // The byte-order mark is dropped only at the very start of the text.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    IniGroup* current = nullptr;
    while (!text.empty()) {
        const size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        // The last line may end without a newline; npos then consumes the rest of the text.
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        line = trimBlanks(line);
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            const size_t close = line.find(']');
            // A header without "]" takes the rest of the line as its name, so "[CLI" names group
            // CLI.
            const std::string_view name =
                trimBlanks(line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
            current = nullptr;
            // A repeated header reopens the earlier group, so its entries add to that group.
            // current is taken again after each push_back because the push can move the groups.
            for (IniGroup& g : ini.groups)
                if (equalsIgnoringAsciiCase(g.name, name)) current = &g;
            if (!current) {
                ini.groups.push_back({std::string(name), {}});
                current = &ini.groups.back();
            }
            continue;
        }
        const size_t eq = line.find('=');
        if (!current || eq == std::string_view::npos) continue;
        const std::string_view key = trimBlanks(line.substr(0, eq));
        // A line such as "= value" has an empty key and is skipped; an empty value is kept.
        if (key.empty()) continue;
        current->entries.push_back({std::string(key), std::string(trimBlanks(line.substr(eq + 1)))});
    }
    return ini;
}

bool readIniFile(const std::string& path, IniFile& out) {
    std::string bytes;
    if (!readWholeFile(path, bytes)) return false;
    out = parseIni(bytes);
    return true;
}

}  // namespace pixalto
