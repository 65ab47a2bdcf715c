#include "engine/render/linked_layer.h"

#include "engine/render/render.h"

namespace pixalto {

namespace {

DrawnBitmap handedBack(Drawn drawn) { return {drawn.bitmap.release(), drawn.failure}; }

DrawnBitmap frameEntry(FIBITMAP* bitmap, const FrameStyle& frame) {
    return handedBack(renderFrame(Bitmap(bitmap), frame));
}

DrawnBitmap textEntry(FIBITMAP* bitmap, const TextMark& mark) {
    return handedBack(renderTextMark(Bitmap(bitmap), mark));
}

DrawnBitmap pictureEntry(FIBITMAP* bitmap, const PictureMark& mark) {
    return handedBack(renderPictureMark(Bitmap(bitmap), mark));
}

constexpr DrawingLayer kLayer{kDrawingInterfaceVersion, frameEntry, textEntry, pictureEntry,
                              prepareWatermarkFont, releaseWatermarkFontSlot};

}  // namespace

const DrawingLayer& linkedDrawingLayer() { return kLayer; }

}  // namespace pixalto
