#pragma once
// The text watermark's font: the pixel size of a point size, the font held
// for a run, and the QGuiApplication that text drawing needs.
#include <QFont>

#include <optional>
#include <string>

#include "engine/drawing/drawing_layer.h"

namespace pixalto {

// Pixels of a font size in points at 96 dots per inch, rounded (14 gives 19).
int fontPixelSize(int points);

// True when a QGuiApplication exists; when none exists, creates one on the
// "offscreen" platform, from any thread; nothing may paint meanwhile (a
// painter reads the application's font). False when another kind of
// application object is in the way.
bool ensureGuiApplication();

// The watermark font, or nothing when the family is not installed or no
// QGuiApplication exists. Each call makes a font of its own (a QFont must not
// be shared between threads); the held font keeps its face loaded.
std::optional<QFont> watermarkFont(const MarkFont& font);

// The font held between loading it for a run that draws text and releasing
// it after the run, if any.
std::optional<MarkFont> heldWatermarkFont();

}  // namespace pixalto
