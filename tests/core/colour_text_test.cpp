#include "core/colour_text.h"

#include <gtest/gtest.h>

namespace pixalto {
namespace {

TEST(ColourText, EachPairReadUpToItsFirstNonHexCharacter) {
    const struct {
        const char* text;
        RgbColor colour;
    } cases[] = {
        {"FF8000", {255, 128, 0}},
        {"00ff7f", {0, 255, 127}},
        {"1G2h3z", {1, 2, 3}},        // the second digit of each pair is not hexadecimal
        {"G1A2B3", {0, 0xA2, 0xB3}},  // a pair starting with a non-digit is 0
        {"1Gxx0F", {1, 0, 15}},
        {"FF80G0", {255, 128, 0}},
        {" FF800", {0, 0xF8, 0}},
        {"-10000", {0, 0, 0}},
        {"", {0, 0, 0}},  // any length other than six is black
        {"FFF", {0, 0, 0}},
        {"FF80000", {0, 0, 0}},
        {"FFFFF", {0, 0, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(parseColourText(c.text), c.colour) << c.text;
}

TEST(ColourText, WrittenAsSixUpperCaseDigits) {
    EXPECT_EQ(colourText({10, 200, 255}), "0AC8FF");
    EXPECT_EQ(colourText({0, 0, 0}), "000000");
    EXPECT_EQ(colourText(parseColourText("1G2h3z")), "010203");
}

}  // namespace
}  // namespace pixalto
