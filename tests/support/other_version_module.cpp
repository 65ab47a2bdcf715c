// A drawing module of an older interface version, for the tests of the
// program's check: the program must refuse it without calling anything but
// its entry point, so every drawing function ends the process.
#include <cstdlib>

#include "engine/drawing/drawing_layer.h"

namespace {

using namespace pixalto;

DrawnBitmap frame(FIBITMAP*, const FrameStyle&) { std::abort(); }
DrawnBitmap text(FIBITMAP*, const TextMark&) { std::abort(); }
DrawnBitmap picture(FIBITMAP*, const PictureMark&) { std::abort(); }
const char* font(const MarkFont&, bool) { std::abort(); }
void release() { std::abort(); }

}  // namespace

extern "C" __attribute__((visibility("default"))) const DrawingLayer* pixaltoDrawingLayer() {
    static const DrawingLayer layer{kDrawingInterfaceVersion - 1, frame, text, picture, font, release};
    return &layer;
}
