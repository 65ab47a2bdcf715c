#include "core/settings_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/keywords.h"

namespace pixalto {
namespace {

using S = ConversionSettings;

// Each field, name, file key, option and profile key belongs to one row, and
// the lookups find that row.
TEST(SettingsTable, EveryRowIsFoundByItsFieldOptionAndProfileKeyAlone) {
    std::set<std::string> names, fileKeys, options, profileKeys;
    S probe;
    std::set<const void*> fields;
    for (const SettingRow& row : settingRows()) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(names.insert(row.name).second);
        EXPECT_TRUE(fileKeys.insert(std::string(row.fileGroup) + "/" + row.fileKey).second);
        EXPECT_TRUE(
            fields.insert(std::visit([&](auto m) -> const void* { return &(probe.*m); }, row.field)).second);
        EXPECT_EQ(findSettingRow(row.field), &row);
        if (row.option.empty()) continue;
        EXPECT_TRUE(row.option.starts_with("--"));
        EXPECT_TRUE(options.insert(std::string(row.option)).second);
        EXPECT_TRUE(profileKeys.insert(std::string(profileKeyOf(row))).second);
        EXPECT_EQ(findSettingOption(row.option), &row);
        EXPECT_EQ(findProfileKey(profileKeyOf(row)), &row);
    }
    // The frame's opacity has a profile key of its own: its option is no key there.
    EXPECT_EQ(findProfileKey("--WM-SOLID-OPACITY"), findSettingRow(&S::frameSolidOpacity));
    EXPECT_EQ(findProfileKey("--FR-SOLID-OPACITY"), nullptr);
    EXPECT_EQ(findSettingOption(""), nullptr);
    EXPECT_EQ(findProfileKey(""), nullptr);
}

TEST(SettingsTable, RowsDescribeTheirValuesConsistently) {
    const SettingRow* previous = nullptr;
    for (const SettingRow& row : settingRows()) {
        SCOPED_TRACE(row.name);
        if (row.kind == OptionKind::Keyword) {
            EXPECT_GE(row.vocabulary, 0);
            EXPECT_LT(row.vocabulary, kVocabularyCount);
        }
        if (row.range) {
            EXPECT_LT(row.range->minimum, row.range->maximum);
        }
        if (row.groupNeedsNonZero) {
            EXPECT_NE(row.groupFlag, nullptr);
        }
        if (row.debugJoins) {
            EXPECT_TRUE(previous && previous->debugLabel) << "joins a listed row";
        }
        if (row.helpPlace > 0) {
            EXPECT_FALSE(row.option.empty());
        }
        if (!row.option.empty()) {
            EXPECT_NE(std::string(row.description), "");
        }
        previous = &row;
    }
}

TEST(SettingsTable, CompressionWordsAreEachFormatsOwnAndReadBackAsTheirCode) {
    const struct {
        const char* option;
        int code;
        const char* word;
    } cases[] = {{"--TIFF-COMPRESSION", 4, "deflate"}, {"--PNG-COMPRESSION", 1, "zlib1"},
                 {"--TGA-COMPRESSION", 1, "rle"},      {"--EXR-COMPRESSION", 4, "b44"},
                 {"--PNG-COMPRESSION", 4, ""},         {"--BMP-COMPRESSION", 2, ""}};
    for (const auto& c : cases) {
        const SettingRow* row = findSettingOption(c.option);
        ASSERT_NE(row, nullptr) << c.option;
        EXPECT_EQ(rowKeyword(*row, c.code), c.word) << c.option << " " << c.code;
    }
    // The word a listing prints for a code is read back as that code.
    for (const SettingRow& row : settingRows()) {
        if (row.kind != OptionKind::Keyword) continue;
        for (int code = 0;; ++code) {
            const std::string word = rowKeyword(row, code);
            if (word.empty()) break;
            EXPECT_EQ(parseKeyword(row.vocabulary, word), code) << row.name << " " << word;
        }
    }
}

TEST(SettingsTable, QualitySettingsOfTheFormatsThatHaveOne) {
    const struct {
        const char* extension;
        const SettingRow* row;
    } cases[] = {
        {"jpg", findSettingRow(&S::jpgQuality)},
        {"webp", findSettingRow(&S::webpQuality)},
        {"png", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) EXPECT_EQ(qualitySettingOf(c.extension), c.row) << c.extension;
    const ValueRange quality = *findSettingRow(&S::jpgQuality)->range;
    EXPECT_FALSE(quality.contains(0));
    EXPECT_TRUE(quality.contains(1));
    EXPECT_TRUE(quality.contains(100));
    EXPECT_FALSE(quality.contains(101));
}

}  // namespace
}  // namespace pixalto
