#pragma once
// What each main option and name-mask placeholder does, in words, and how the
// manual and the man page group the setting options (whose texts are in the
// settings table, core/settings_table.h). The bit depths and the formats' own
// options are listed from the output formats' descriptors; the other groups
// are written here. The generator checks the groups against the program's own
// option tables, so a new option left out of them (or a group entry for an
// option that no longer exists) stops the build.
#include <span>
#include <string_view>

namespace pixalto::reference {

struct OptionText {
    std::string_view name;   // upper case with "--", as in the option tables
    std::string_view value;  // what the value is called in the synopsis ("NUM"), "" for a switch
    std::string_view text;   // one or two sentences
};

struct OptionGroup {
    std::string_view title;
    std::string_view intro;
    std::span<const std::string_view> options;  // upper case with "--", in the order listed
};

// The main and console options (-i, -o, -c, --profile, -d, -q, -p).
std::span<const OptionText> mainOptionTexts();
// The setting options, in groups.
std::span<const OptionGroup> settingGroups();

struct PlaceholderText {
    std::string_view placeholder;  // lower case, as in the name mask's table
    std::string_view text;
};
std::span<const PlaceholderText> placeholderTexts();

}  // namespace pixalto::reference
