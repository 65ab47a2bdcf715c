#pragma once
// What each console option and name-mask placeholder does, in words, grouped
// as the manual and the man page list them. The generator checks these rows
// against the program's own option tables, so a new option without a text
// (or a text for an option that no longer exists) stops the build.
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
    std::span<const OptionText> options;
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
