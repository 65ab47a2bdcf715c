// ASCII letter case: only A-Z and a-z change, in any locale.
#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <string>

#include "core/ascii_case.h"
#include "tests/support/test_support.h"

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
    // In a Turkish single-byte locale the C library upper-cases "i" to "İ"
    // and lower-cases "I" to "ı"; option names and keywords must still match.
    // The locale is built privately (the machine need not have it installed).
    test::TempDir dir;
    const std::string make = "localedef -i tr_TR -f ISO-8859-9 '" + (dir / "tr_TR.ISO-8859-9").string() + "' >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0) GTEST_SKIP() << "no locale sources (package locales) on this machine";
    const test::ScopedEnv localePath("LOCPATH", dir.str().c_str());
    ASSERT_NE(std::setlocale(LC_CTYPE, "tr_TR.ISO-8859-9"), nullptr);
    // (The letter goes through a volatile: the compiler would otherwise fold
    // the call as in the "C" locale.)
    volatile int lowerI = 'i';
    ASSERT_EQ(std::toupper(lowerI), 0xDD) << "the C library's own mapping, which the helpers must not follow";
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
