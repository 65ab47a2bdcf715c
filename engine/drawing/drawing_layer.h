#pragma once
// Frames and watermarks are drawn by a layer that needs Qt and fontconfig.
// It lives in a module of its own (pixalto-drawing.so beside the program),
// loaded the first time a run draws, so that runs that draw nothing never
// load those libraries. Programs that link the drawing code in (the tests,
// the desktop) hand it over with useDrawingLayer instead.
//
// The module sees only the descriptions below, never the settings or the
// job, and reports failures by returning them.
#include <FreeImage.h>

#include <cstdint>
#include <string>

#include "core/conversion_settings.h"
#include "engine/bitmap.h"
#include "engine/naming/filename_mask.h"
#include "engine/transforms/picture_helpers.h"

namespace pixalto {

// Raised whenever the entry points or the descriptions change; the program
// refuses a module of another version.
inline constexpr int32_t kDrawingInterfaceVersion = 3;

// A solid frame: widths in pixels, one colour per side, one opacity.
struct FrameStyle {
    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
    int32_t bottom = 0;
    RgbColor leftColor;
    RgbColor rightColor;
    RgbColor topColor;
    RgbColor bottomColor;
    int32_t opacity = 255;
};

// Where a watermark goes: one of nine positions (0 top-left to 8
// bottom-right) in its area, offsets from the near edges, a turn in degrees.
// The area is the whole picture, or the inside of the frame's widths.
struct MarkPlacement {
    int32_t position = 8;
    int32_t xOffset = 10;
    int32_t yOffset = 10;
    int32_t rotation = 0;
    bool insideFrame = false;
    int32_t frameLeft = 0;
    int32_t frameRight = 0;
    int32_t frameTop = 0;
    int32_t frameBottom = 0;
};

// The watermark font: a family, a size in points, style 0 regular, 1 bold,
// 2 italic, 3 bold italic, effect 0 none, 1 underline, 2 strikeout.
struct MarkFont {
    std::string family;
    int32_t points = 14;
    int32_t style = 0;
    int32_t effect = 0;
    bool operator==(const MarkFont&) const = default;
};

// A text watermark; its text is final ("%eol%" breaks lines).
struct TextMark {
    std::string text;
    MarkFont font;
    int32_t leading = 0;
    RgbColor color;
    int32_t textOpacity = 255;
    RgbColor backColor;
    int32_t backOpacity = 1;
    bool antialiased = false;
    int32_t alignment = 0;  // of multi-line text: 0 left, 1 centre, 2 right
    int32_t padding = 0;
    MarkPlacement placement;
};

// A picture watermark.
struct PictureMark {
    std::string path;
    bool grey = false;
    int32_t opacity = 255;
    MarkPlacement placement;
};

// What a drawing entry gives back: the bitmap to continue with, or null with
// the reason (a fixed text of the module) when the file cannot be drawn on.
struct DrawnBitmap {
    FIBITMAP* bitmap = nullptr;
    const char* failure = nullptr;
};

// The entry points of the drawing layer. Each drawing function takes over
// the bitmap it is given (24 bits) and returns the result.
struct DrawingLayer {
    int32_t interfaceVersion;  // first, so that any module can be asked
    DrawnBitmap (*drawFrame)(FIBITMAP* bitmap, const FrameStyle& frame);
    DrawnBitmap (*drawTextMark)(FIBITMAP* bitmap, const TextMark& mark);
    DrawnBitmap (*drawPictureMark)(FIBITMAP* bitmap, const PictureMark& mark);
    // Null when the font can be drawn with, else why not. For drawing, the
    // layer holds the font until releaseFont.
    const char* (*loadFont)(const MarkFont& font, bool forDrawing);
    void (*releaseFont)();
};

// Name of the function the module exports; it returns const DrawingLayer*.
inline constexpr const char* kDrawingLayerEntry = "pixaltoDrawingLayer";
// File name of the module, in the program folder.
inline constexpr const char* kDrawingModuleFile = "pixalto-drawing.so";

// Uses layer instead of loading the module (nullptr: load the module again).
void useDrawingLayer(const DrawingLayer* layer);

// The layer in use, loading the module on first use. Null when the module is
// missing, is no drawing module or has another interface version; the reason
// is printed once on stderr, in one line.
const DrawingLayer* drawingLayer();

// The descriptions of the settings (the text of a text mark expanded for the
// file).
FrameStyle frameStyleOf(const ConversionSettings& settings);
TextMark textMarkOf(const ConversionSettings& settings, const FileNaming& file);
PictureMark pictureMarkOf(const ConversionSettings& settings);
MarkFont markFontOf(const ConversionSettings& settings);

// Draws the solid frame when doFrame is 1; other frame kinds only turn the
// picture to 24 bits. The layer is loaded only for a solid frame. On
// failure the result is empty and failure (when given) says why.
Bitmap drawFrame(Bitmap bitmap, const ConversionSettings& settings, std::string* failure = nullptr);

// Draws the text (doWatermark 1) or picture (doWatermark 2) watermark; the
// layer is loaded only for those. On failure as drawFrame.
Bitmap drawWatermark(Bitmap bitmap, const ConversionSettings& settings, const FileNaming& file,
                     std::string* failure = nullptr);

// Whether the frame (doFrame 1) or the watermark of the settings lays a
// colour other than grey on the picture: a side of the frame, the text or
// its box in a colour, or a colour watermark picture drawn in colour; each
// visible (width and opacity above 0).
bool drawsColour(const ConversionSettings& settings);

// The watermark picture, read by FreeImage (every format it reads; PCX by
// this program's own loader), as 32 bits with straight alpha, and whether the
// file has an alpha channel or a transparent colour. Empty when the file
// cannot be read or is larger than the pixel-memory ceiling.
struct WatermarkPicture {
    Bitmap pixels;
    bool hasAlpha = false;
};
WatermarkPicture loadWatermarkPicture(const std::string& path);

// The check before a run that draws a picture watermark (console and
// desktop): true when loadWatermarkPicture reads the file.
bool watermarkPictureLoads(const std::string& path);

// Loads the watermark font for a run that draws a text watermark. False when
// fontconfig cannot resolve the family, or the layer is in use or was tried
// and cannot load it (the run then stops with "Error: Invalid watermark
// font"). While the module is not loaded yet, the face is only looked up:
// the module is loaded, and loads the face, with the first file that draws
// text; should that fail, each such file fails with the reason.
bool loadWatermarkFont(const ConversionSettings& settings);

// Drops the run's font, in the layer too when it is loaded (after the run).
void releaseWatermarkFont();

}  // namespace pixalto
