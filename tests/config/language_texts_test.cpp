// The built-in texts checked against the product's list of texts.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "config/language_table.h"
#include "config/language_texts.h"
#include "core/settings_table.h"

namespace pixalto {
namespace {

class LanguageTexts : public ::testing::Test {
protected:
    void SetUp() override { loadLanguage(); }
};

// The groups of the built-in sequence, in stored order, each with its entries.
std::vector<std::pair<std::string, std::vector<LanguagePair>>> groups() {
    std::vector<std::pair<std::string, std::vector<LanguagePair>>> found;
    for (const LanguagePair& pair : builtInLanguageTexts()) {
        const std::string key = pair.key;
        if (key == "_END_") break;
        if (key == "_GROUP_")
            found.emplace_back(pair.text, std::vector<LanguagePair>{});
        else if (!found.empty())
            found.back().second.push_back(pair);
    }
    return found;
}

TEST_F(LanguageTexts, GroupsComeInTheirStoredOrder) {
    std::vector<std::string> names;
    for (const auto& group : groups()) names.push_back(group.first);
    const std::vector<std::string> expected = {"Menu",        "General", "Msg",
                                               "Dialog",      "Preferences",
                                               "About",       "Custom-Converter",
                                               "Uninstall",   "Preview"};
    EXPECT_EQ(names, expected);
}

// No entry is lost or shadowed by another of the same key: every key of a
// group looks up its own text.
TEST_F(LanguageTexts, EveryEntryLooksUpItsOwnText) {
    for (const auto& [group, entries] : groups()) {
        EXPECT_FALSE(entries.empty()) << group;
        for (const LanguagePair& entry : entries)
            EXPECT_EQ(languageText(group, entry.key), entry.text) << group << " / " << entry.key;
    }
}

// The desktop's rows take their labels and list entries from the settings
// table: each has a text of its own.
TEST_F(LanguageTexts, EverySettingLabelAndChoiceHasAText) {
    const std::string missing = "%NO_STRING_ERROR%";
    for (const SettingRow& row : settingRows()) {
        if (row.label) {
            EXPECT_NE(languageText("Preferences", row.label), missing) << row.name;
        }
        for (const char* choice : row.choices) EXPECT_NE(languageText("Preferences", choice), missing) << row.name;
    }
}

// The preferences pages show their labels through these lookups: a text
// equal to its key, a key with a colon, and texts of their own.
TEST_F(LanguageTexts, PreferencesLabelsComeOutAsShown) {
    const std::pair<const char*, const char*> shown[] = {
        {"Medium", "Medium"},
        {"Bottom-Right", "Bottom-Right"},
        {"Image Quality", "Image Quality:"},
        {"Keep Subfolders", "Keep Subfolders:"},
        {"Title", "Preferences..."},
        {"Catmullrom", "Catmull-Rom Spline"},
        {"Save window position", "Save Window's Coords:"},
        {"RGB48HS", "RGB 48-bit (HS)"},
        {"Bayer16", "Bayer ordered dot dithering 16x16"},
        {"Clean Recent Files", "Clean Recent Files List on Exit"},
    };
    for (const auto& [key, text] : shown) EXPECT_EQ(languageText("Preferences", key), text) << key;
}

TEST_F(LanguageTexts, PrefixKeysAndSharedKeysFindTheirOwnTexts) {
    const struct {
        const char* group;
        const char* key;
        const char* text;
    } cases[] = {
        {"Preferences", "Image", "Image:"},
        {"Preferences", "Image Width", "Image Width:"},
        {"Preferences", "Left", "Left:"},
        {"Preferences", "Left Color", "Left Color:"},
        {"Preferences", "Frame", "Frame"},
        {"Preferences", "Frame Type", "Frame:"},
        {"Menu", "Convert", "Convert"},
        {"General", "Convert", "Convert"},
        {"Menu", "Preferences", "Preferences..."},
        {"Preferences", "Title", "Preferences..."},
        {"About", "Title", "About..."},
        {"Custom-Converter", "Title", "Find a File Converter"},
        {"Uninstall", "Title", "Uninstall"},
        {"Menu", "Select Input File", "Add Input File..."},
        {"Menu", "Select Input Files", "Add Input Files..."},
        {"Menu", "Custom Converter", "Find a File Converter..."},
        {"About", "Email", "E-mail:"},
        {"Custom-Converter", "Search", "Search"},
        {"custom-converter", "FROM", "From:"},
        {"Uninstall", "Uninstall Text", "Full Uninstall - Visit Uninstall Center"},
        {"Preferences", "Bytes", "bytes"},
        {"Preferences", "Bound Image", "Image"},
        {"Preferences", "Mediums", "%NO_STRING_ERROR%"},
        {"Uninstall", "Nexts", "%NO_STRING_ERROR%"},
    };
    for (const auto& c : cases) EXPECT_EQ(languageText(c.group, c.key), c.text) << c.group << " / " << c.key;
}

}  // namespace
}  // namespace pixalto
