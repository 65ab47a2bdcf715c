#pragma once
// Colour texts: six characters "RRGGBB", one pair per channel. The one reading
// of them, shared by the drawing of a run and the desktop's colour choosers.
#include <cstdint>
#include <string>
#include <string_view>

namespace pixalto {

struct RgbColor {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    bool operator==(const RgbColor&) const = default;
};

// Six characters give red, green and blue from their pairs, each pair read as
// hexadecimal up to its first character that is not a hexadecimal digit
// ("1G" is 1, "G1" is 0). A text of any other length stands for black.
RgbColor parseColourText(std::string_view text);

// "RRGGBB" in upper case.
std::string colourText(RgbColor colour);

}  // namespace pixalto
