#pragma once
// Solid frame and text or picture watermark, drawn onto the working bitmap
// (24 bits) from the descriptions of engine/drawing/drawing_layer.h.
#include "engine/bitmap.h"
#include "engine/drawing/drawing_layer.h"

namespace pixalto {

// The bitmap to continue with, or an empty one and the reason.
struct Drawn {
    Bitmap bitmap;
    const char* failure = nullptr;
};

Drawn renderFrame(Bitmap bitmap, const FrameStyle& frame);
Drawn renderTextMark(Bitmap bitmap, const TextMark& mark);
Drawn renderPictureMark(Bitmap bitmap, const PictureMark& mark);

// Null when fontconfig resolves the family (and, for drawing, text can be
// drawn: a QGuiApplication exists or was made), else why not. For drawing,
// the font is then held (see watermark_font.h) until released.
const char* prepareWatermarkFont(const MarkFont& font, bool forDrawing);
void releaseWatermarkFontSlot();

}  // namespace pixalto
