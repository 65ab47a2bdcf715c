// ASCII letter case: only A-Z and a-z change, in any locale.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "core/ascii_case.h"

namespace pixalto {
namespace {

TEST(AsciiCase, ChangesOnlyAsciiLettersAndKeepsEveryOtherByte) {
    // "Été-1 @[`{" and a byte that is not UTF-8: nothing but the ASCII letters moves.
    const std::string mixed = "\xC3\x89t\xC3\xA9-1 @[`{ zA\xFF";
    EXPECT_EQ(upperAscii(mixed), "\xC3\x89T\xC3\xA9-1 @[`{ ZA\xFF");
    EXPECT_EQ(lowerAscii(mixed), "\xC3\x89t\xC3\xA9-1 @[`{ za\xFF");
    EXPECT_TRUE(equalsIgnoringAsciiCase("--Input-File", "--INPUT-file"));
    EXPECT_FALSE(equalsIgnoringAsciiCase("\xC3\xA9", "\xC3\x89"));  // é and É: not ASCII
    EXPECT_FALSE(equalsIgnoringAsciiCase("@", "`"));                // 0x40 and 0x60 differ by the case bit
    EXPECT_FALSE(equalsIgnoringAsciiCase("pcx", "pcx "));
}

TEST(AsciiCase, IgnoresTheLocale) {
    // In a Turkish locale the C library upper-cases "i" to "İ", which no byte
    // holds; option names and keywords must still match.
    if (!std::setlocale(LC_CTYPE, "tr_TR.UTF-8")) GTEST_SKIP() << "no Turkish locale on this machine";
    EXPECT_EQ(upperAscii("--input"), "--INPUT");
    EXPECT_EQ(lowerAscii("INFO"), "info");
    EXPECT_TRUE(equalsIgnoringAsciiCase("width", "WIDTH"));
    std::setlocale(LC_CTYPE, "C");
}

TEST(AsciiCase, FindsLikeStringViewFind) {
    struct Case {
        std::string_view text, needle;
        size_t from, found;
    };
    constexpr size_t npos = std::string_view::npos;
    const Case cases[] = {
        {"name_%DATE%.png", "%date%", 0, 5}, {"a%N%b%n%", "%n%", 2, 5},  {"a%N%b%n%", "%n%", 6, npos},
        {"abc", "", 3, 3},                   {"abc", "", 4, npos},       {"ab", "abc", 0, npos},
        {"ab", "B", 5, npos},                {"x.PNG.bak", ".png", 0, 1}, {"", "", 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(findIgnoringAsciiCase(c.text, c.needle, c.from), c.found) << c.text << " / " << c.needle;
        // Where the case already matches, the answer is std::string_view::find's.
        if (lowerAscii(c.text) == std::string(c.text) && lowerAscii(c.needle) == std::string(c.needle)) {
            EXPECT_EQ(c.text.find(c.needle, c.from), c.found) << c.text;
        }
    }
}

}  // namespace
}  // namespace pixalto
