#pragma once
// Colour texts (six hexadecimal digits RRGGBB), the named colours of the
// watermark lists, and the cleaned form of typed texts.
#include <QColor>
#include <QString>
#include <string>
#include <string_view>
#include <vector>

#include "core/colour_text.h"

namespace pixalto {

// The colour of a colour text, read as the run reads it (core/colour_text.h).
QColor colourFromText(std::string_view text);
// "RRGGBB" in upper case.
std::string colourText(const QColor& colour);

// The colour's name when it is one of the named colours, else "Color #RRGGBB".
QString colourName(const QColor& colour);

// The pieces of a comma-separated list, blanks removed at both ends.
std::vector<std::string> splitList(const std::string& list);

// Every tab, carriage return and line feed removed, then blanks at both ends.
std::string cleanedText(std::string_view text);

}  // namespace pixalto
