// The built-in texts checked against the product's list of texts.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "config/language_table.h"
#include "config/language_texts.h"

namespace pixalto {
namespace {

class LanguageTexts : public ::testing::Test {
protected:
    void SetUp() override { loadLanguage(); }
};

// Entries per group in the built-in sequence, in stored order.
std::vector<std::pair<std::string, int>> groupSizes() {
    std::vector<std::pair<std::string, int>> sizes;
    for (const LanguagePair& pair : builtInLanguageTexts()) {
        const std::string key = pair.key;
        if (key == "_END_") break;
        if (key == "_GROUP_")
            sizes.emplace_back(pair.text, 0);
        else if (!sizes.empty())
            ++sizes.back().second;
    }
    return sizes;
}

TEST_F(LanguageTexts, GroupsComeInTheirStoredOrderWithTheirEntryCounts) {
    const std::vector<std::pair<std::string, int>> expected = {
        {"Menu", 28},        {"General", 10}, {"Msg", 41},
        {"Dialog", 18},      {"Preferences", 223},
        {"About", 4},        {"Custom-Converter", 4}, {"Uninstall", 3},
    };
    EXPECT_EQ(groupSizes(), expected);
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
