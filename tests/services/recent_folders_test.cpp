/*
 * Tests the recent-folder list, which is kept as one tab-separated string. pushRecentFolder puts a
 * folder at the front and drops any older entry with the same recentFolderIdentity, which ignores
 * letter case. It cuts the list to the given count and refuses empty, blank or tab-holding
 * folders, leaving the string as it was. refillOutputFolders turns the same string into the
 * entries and selected index of the output-folder choice. forgetRecentFoldersWithoutHistory
 * empties the string when the history count is zero.
 */
#include "services/recent_folders.h"

#include <gtest/gtest.h>

#include "core/general_settings.h"

namespace pixalto {
namespace {

TEST(RecentFolders, NewestFirstCappedAndWithoutOtherSpellings) {
    std::string recent;
    // Each push goes to the front, so five pushes into an empty string leave the last one first.
    for (const char* folder : {"/f1/", "/f2/", "/f3/", "/f4/", "/f5/"}) EXPECT_TRUE(pushRecentFolder(recent, 5, folder));
    EXPECT_EQ(recent, "/f5/\t/f4/\t/f3/\t/f2/\t/f1/");

    EXPECT_TRUE(pushRecentFolder(recent, 5, "/f6/"));  // a sixth drops the oldest
    EXPECT_EQ(recent, "/f6/\t/f5/\t/f4/\t/f3/\t/f2/");

    // "/F3/" has the same identity as "/f3/", so the old entry is removed instead of kept twice,
    // and the new spelling is stored.
    EXPECT_TRUE(pushRecentFolder(recent, 5, "/F3/"));  // the same folder in other letters moves to the front
    EXPECT_EQ(recent, "/F3/\t/f6/\t/f5/\t/f4/\t/f2/");

    // A smaller count also trims what is already there: the new front plus one older entry.
    EXPECT_TRUE(pushRecentFolder(recent, 2, "/f4/"));
    EXPECT_EQ(recent, "/f4/\t/F3/");

    EXPECT_FALSE(pushRecentFolder(recent, 5, ""));
    EXPECT_FALSE(pushRecentFolder(recent, 5, "   "));
    // A tab would split the folder into two fields, so it is refused and the string is left
    // unchanged.
    EXPECT_FALSE(pushRecentFolder(recent, 5, "/a\tb/"));  // the list could not hold it
    EXPECT_EQ(recent, "/f4/\t/F3/");
}

TEST(RecentFolders, LettersOutsideAsciiMatchInEitherCase) {
    EXPECT_EQ(recentFolderIdentity("/bilder/\xC3\xA4rger/"), recentFolderIdentity("/BILDER/\xC3\x84RGER/"));
    EXPECT_NE(recentFolderIdentity("/a/"), recentFolderIdentity("/b/"));
    std::string recent = "/bilder/\xC3\xA4rger/\t/x/";
    EXPECT_TRUE(pushRecentFolder(recent, 5, "/Bilder/\xC3\x84rger/"));
    EXPECT_EQ(recent, "/Bilder/\xC3\x84rger/\t/x/");
}

TEST(RecentFolders, BlankAndEmptyFieldsOfAnOldListAreDropped) {
    std::string recent = " /a/ \t\t  \t/b/\t/c/";
    EXPECT_TRUE(pushRecentFolder(recent, 5, "/n/"));
    EXPECT_EQ(recent, "/n/\t/a/\t/b/\t/c/");
    // Only the first outFoldersNumber fields are looked at, empty ones included.
    recent = " /a/ \t\t  \t/b/\t/c/";
    // The three fields looked at are " /a/ ", "" and "  ": the blank ones fall away and only "/a/"
    // follows the new folder, while "/b/" and "/c/" are never reached.
    EXPECT_TRUE(pushRecentFolder(recent, 3, "/n/"));
    EXPECT_EQ(recent, "/n/\t/a/");
}

TEST(OutputFolderList, TakesTheRecentEntriesAndSelectsTheOutputFolder) {
    // An empty recent string reports no change, so the caller keeps its current list.
    const OutputFolderRefill unchanged = refillOutputFolders("", 5, "/a/");
    EXPECT_FALSE(unchanged.changed);

    OutputFolderRefill refill = refillOutputFolders(" /a/ \t\t/b/\t/c/\t/d/", 3, "/b/");
    EXPECT_TRUE(refill.changed);
    EXPECT_EQ(refill.choice.entries, (std::vector<std::string>{"/a/", "/b/"}));  // fields 1 to 3, empty ones skipped
    // The index counts only the kept entries: "/b/" is second after the empty field is skipped.
    EXPECT_EQ(refill.choice.selected, 1);

    // No entry equals "/B/" exactly, and the first entry ends up selected.
    refill = refillOutputFolders("/a/\t/b/", 5, "/B/");  // the selection compares exactly
    EXPECT_EQ(refill.choice.selected, 0);

    // A string made only of blank fields still counts as a change, and its empty list comes with
    // index -1.
    refill = refillOutputFolders("\t \t", 5, "");
    EXPECT_TRUE(refill.changed);
    EXPECT_TRUE(refill.choice.entries.empty());
    EXPECT_EQ(refill.choice.selected, -1);
}

TEST(RecentFolders, AreForgottenWithoutHistory) {
    std::string recent = "/a/\t/b/";
    EXPECT_TRUE(pushRecentFolder(recent, 2, "/c/"));
    EXPECT_EQ(recent, "/c/\t/a/");

    // A history count of one keeps the list, and zero clears the whole string.
    forgetRecentFoldersWithoutHistory(1, recent);
    EXPECT_EQ(recent, "/c/\t/a/");
    forgetRecentFoldersWithoutHistory(0, recent);
    EXPECT_EQ(recent, "");
}

}  // namespace
}  // namespace pixalto
