#include "gui/preferences/colour_text.h"

#include <algorithm>
#include <array>

#include "config/language_table.h"

namespace pixalto {

namespace {

struct NamedColour {
    const char* name;  // key and text in group "Preferences"
    const char* digits;
};

constexpr std::array<NamedColour, 19> kNamedColours = {{
    {"Black", "000000"},  {"Silver", "C0C0C0"}, {"Gray", "808080"},  {"White", "FFFFFF"},
    {"Maroon", "800000"}, {"Red", "FF0000"},    {"Purple", "800080"}, {"Fuchsia", "FF00FF"},
    {"Green", "008000"},  {"Olive", "808000"},  {"Yellow", "FFFF00"}, {"Navy", "000080"},
    {"Blue", "0000FF"},   {"Teal", "008080"},   {"Aqua", "00FFFF"},   {"Orange", "FF8000"},
    {"Brown", "804000"},  {"Lime", "00FF00"},   {"Violet", "8000FF"},
}};

bool isBlank(char c) { return c == ' '; }

}  // namespace

QColor colourFromText(std::string_view text) {
    const RgbColor colour = parseColourText(text);
    return QColor(colour.red, colour.green, colour.blue);
}

std::string colourText(const QColor& colour) {
    return colourText(RgbColor{static_cast<uint8_t>(colour.red() & 0xFF), static_cast<uint8_t>(colour.green() & 0xFF),
                               static_cast<uint8_t>(colour.blue() & 0xFF)});
}

QString colourName(const QColor& colour) {
    const std::string digits = colourText(colour);
    for (const NamedColour& named : kNamedColours) {
        if (digits == named.digits) return QString::fromStdString(languageText("Preferences", named.name));
    }
    return QString::fromStdString(languageText("Preferences", "Color") + " #" + digits);
}

std::vector<std::string> splitList(const std::string& list) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = list.find(',', start);
        std::string_view piece(list.data() + start, (comma == std::string::npos ? list.size() : comma) - start);
        while (!piece.empty() && isBlank(piece.front())) piece.remove_prefix(1);
        while (!piece.empty() && isBlank(piece.back())) piece.remove_suffix(1);
        pieces.emplace_back(piece);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return pieces;
}

// Line breaks and tabs go first, so that blanks they held away from the ends
// are trimmed too.
std::string cleanedText(std::string_view text) {
    std::string cleaned;
    std::copy_if(text.begin(), text.end(), std::back_inserter(cleaned),
                 [](char c) { return c != '\t' && c != '\r' && c != '\n'; });
    const std::size_t first = cleaned.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return cleaned.substr(first, cleaned.find_last_not_of(' ') - first + 1);
}

}  // namespace pixalto
