#include "core/colour_text.h"

#include <cstdio>

#include "core/hex_digit.h"

namespace pixalto {

namespace {

// A pair read as hexadecimal, stopping at the first character that is not a digit.
uint8_t pairValue(char high, char low) {
    const int h = hexDigitValue(high);
    if (h < 0) return 0;
    const int l = hexDigitValue(low);
    return static_cast<uint8_t>(l < 0 ? h : h * 16 + l);
}

}  // namespace

RgbColor parseColourText(std::string_view text) {
    if (text.size() != 6) return {};
    return {pairValue(text[0], text[1]), pairValue(text[2], text[3]), pairValue(text[4], text[5])};
}

std::string colourText(RgbColor colour) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%02X%02X%02X", colour.red, colour.green, colour.blue);
    return digits;
}

}  // namespace pixalto
