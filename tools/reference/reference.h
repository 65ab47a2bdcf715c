#pragma once
// The option and placeholder reference of the manual and the man page, built
// from the program's own tables.
#include <string>
#include <vector>

namespace pixalto::reference {

enum class Format { Roff, Html };

// Differences between the texts of option_texts.cpp and the program's option
// and placeholder tables, one line each; empty when they agree.
std::vector<std::string> tableMismatches();

// The text that replaces a marker line of a template ("@MAIN_OPTIONS@",
// "@SETTING_OPTIONS@", "@PROFILE_KEYS@", "@PLACEHOLDERS@", "@OUTPUT_FORMATS@");
// false when the marker is unknown.
bool markerText(const std::string& marker, Format format, std::string& text);

// The number of output formats ("23") and their names in capitals, joined for
// running text ("BMP, DDS, ... and XPM"); they replace "@FORMAT_COUNT@" and
// "@FORMAT_NAMES@" anywhere in a template.
std::string formatCountText();
std::string formatNamesText();

// Escapes text for the format (roff: backslashes and hyphens; HTML: & < > ").
std::string escaped(const std::string& text, Format format);

}  // namespace pixalto::reference
