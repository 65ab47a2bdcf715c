#pragma once
// ASCII letter case, for the program's own words: option names, keywords,
// extensions, settings keys and groups, placeholders. Only A-Z and a-z
// change, whatever the locale (std::toupper follows it: in a Turkish locale
// 'i' does not become 'I'); every other byte, UTF-8 included, stays as it is.
// The letter case of user texts is engine/naming/text_case.h.
#include <cstddef>
#include <string>
#include <string_view>

namespace pixalto {

constexpr char asciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string upperAscii(std::string_view text);
std::string lowerAscii(std::string_view text);

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b);
// Where the needle first occurs in the text at or after `from`, letter case
// ignored, as std::string_view::find gives it (npos when nowhere).
size_t findIgnoringAsciiCase(std::string_view text, std::string_view needle, size_t from = 0);

}  // namespace pixalto
