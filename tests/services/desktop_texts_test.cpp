// The windows' text helpers: shortened paths, durations, link targets and the
// converter search.
#include <gtest/gtest.h>

#include "config/language_table.h"
#include "services/progress_text.h"
#include "platform/paths.h"
#include "services/targets.h"
#include "tests/support/recording_doubles.h"

namespace pixalto {
namespace {

TEST(ShortenPath, KeepsBothEndsAroundThreeDots) {
    const std::string sixty = "/home/user/pictures/holiday/2026/summer/beach/img_000001.pcx";
    // The cut positions below depend on this length of exactly 60.
    ASSERT_EQ(sixty.size(), 60u);
    // At width 40 the result is 18 leading characters, the dots and 18 trailing ones (60-42),
    // which makes 39.
    EXPECT_EQ(shortenPath(sixty, 40), sixty.substr(0, 18) + "..." + sixty.substr(42));
    EXPECT_EQ(shortenPath(sixty, 40).size(), 39u);
    EXPECT_EQ(shortenPath(sixty, 60), sixty);
    // At width 59 the result is 28, the dots and 28 (60-32), which makes exactly 59.
    EXPECT_EQ(shortenPath(sixty, 59), sixty.substr(0, 28) + "..." + sixty.substr(32));
    EXPECT_EQ(shortenPath("", 0), "");
    // A width smaller than the dots still yields the three dots alone.
    EXPECT_EQ(shortenPath("abcdef", 2), "...");
    // Characters, not bytes: a cut never splits a letter.
    const std::string umlauts = "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\xA4\xC3\xB6\xC3\xBC\xC3\xA4";  // 7 letters
    EXPECT_EQ(shortenPath(umlauts, 7), umlauts);
    // At width 6 one letter is kept at each end around the dots, and each letter keeps both of its
    // bytes.
    EXPECT_EQ(shortenPath(umlauts, 6), "\xC3\xA4..." "\xC3\xA4");
}

TEST(FormatDuration, HoursMinutesSecondsAndDays) {
    const struct {
        int64_t millis;
        const char* text;
    } cases[] = {
        {-5, "00:00:00"},         {999, "00:00:00"},          {1000, "00:00:01"},
        {59999, "00:00:59"},      {65000, "00:01:05"},        {3599999, "00:59:59"},
        {3723000, "01:02:03"},    {86399000, "23:59:59"},     {86400000, "1d:00:00:00"},
        {183600000, "2d:03:00:00"}, {int64_t{8640000000000}, "100000d:00:00:00"},
    };
    // Negative times give zero, and milliseconds are dropped rather than rounded (999 gives
    // 00:00:00). The day prefix appears from 86400000 on, and 8640000000000 ms is 100000 days.
    for (const auto& c : cases) EXPECT_EQ(formatDuration(c.millis), c.text) << c.millis;
}

TEST(Targets, FollowTheMakersSite) {
    // The manual is found beside the program, whatever the working folder.
    EXPECT_EQ(manualTarget(), programFolder() + "pixalto-manual.html");
    // The manual target is absolute, so it does not depend on the working folder.
    EXPECT_TRUE(manualTarget().starts_with("/"));
    EXPECT_EQ(makerSiteTarget(), "https://www.corvane.example/");
    EXPECT_EQ(homepageTarget(), "https://www.corvane.example/pixalto/");
    EXPECT_EQ(uninstallPageTarget(), "https://www.corvane.example/uninstall/pixalto/");
    EXPECT_EQ(supportMailTarget(), "mailto:support@corvane.example");
    EXPECT_EQ(feedbackMailTarget(), "mailto:support@corvane.example?subject=Pixalto 2.9 Feedback");
    // The two fields are joined by "-" in the search target.
    EXPECT_EQ(converterSearchTarget("pcx", "jpg"), "https://www.corvane.example/find/pcx-jpg/");
}

TEST(ConverterSearch, NormalisesBothFields) {
    const struct {
        const char* text;
        const char* normalised;
    } cases[] = {
        {" .PCX ", "pcx"},
        {"JPG", "jpg"},
        {"image/x-portable", "imagexport"},
        {".", ""},
        {"ABCDEFGHIJKLMNOP", "abcdefghijkl"},
        // Twelve characters are cut before anything is dropped, letters outside ASCII included.
        {"\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84png", ""},
        {"\xC3\x84tif", "tif"},
    };
    // Text is trimmed and lower-cased, cut to 12 characters, then stripped of non-alphanumerics.
    // For example, "image/x-portable" is cut to "image/x-port", which leaves "imagexport". Twelve
    // non-ASCII letters are cut first and then all dropped, which leaves "".
    for (const auto& c : cases) EXPECT_EQ(normaliseSearchExtension(c.text), c.normalised) << c.text;
}

TEST(ConverterSearch, OpensThePageOrWarnsAboutEmptyFields) {
    // The language is loaded first so the warning text matches the expected string.
    loadLanguage();
    RecordingMessageBoxes boxes;
    RecordingTargetOpener opener;
    EXPECT_TRUE(runConverterSearch(" .PCX ", "JPG", boxes, opener));
    EXPECT_EQ(opener.opened, std::vector<std::string>{"https://www.corvane.example/find/pcx-jpg/"});
    EXPECT_TRUE(boxes.shown.empty());

    // Each empty field shows one box and returns false, and the opener count stays at the single
    // earlier call.
    EXPECT_FALSE(runConverterSearch(".", "png", boxes, opener));
    EXPECT_FALSE(runConverterSearch("pcx", "  ", boxes, opener));
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].icon, BoxIcon::Warning);
    EXPECT_EQ(boxes.shown[0].text, "Please, fill all required fields and try again!");
    EXPECT_EQ(opener.opened.size(), 1u);
}

}  // namespace
}  // namespace pixalto
