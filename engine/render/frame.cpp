// The solid frame: four sides of their own colour, mitred at the corners,
// laid over the edges of the picture.
#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "engine/render/canvas.h"
#include "engine/render/render.h"
#include "engine/transforms/picture_helpers.h"

namespace pixalto {

namespace {

QPolygonF rectangle(double x, double y, double width, double height) {
    return QPolygonF(QRectF(x, y, width, height));
}

// Corner squares first, under the four trapezoids: they only fill the seams
// that the antialiased diagonals would leave.
std::array<FilledShape, 8> frameShapes(const FrameStyle& f, double w, double h) {
    const double l = f.left;
    const double r = f.right;
    const double t = f.top;
    const double b = f.bottom;
    const QColor left = canvasColor(f.leftColor, 255);
    const QColor right = canvasColor(f.rightColor, 255);
    const QColor top = canvasColor(f.topColor, 255);
    const QColor bottom = canvasColor(f.bottomColor, 255);
    return {{
        {rectangle(0, 0, l, t), top},
        {rectangle(w - r, 0, r, t), right},
        {rectangle(w - r, h - b, r, b), bottom},
        {rectangle(0, h - b, l, b), left},
        {QPolygonF({{0, 0}, {w, 0}, {w - r, t}, {l, t}}), top},
        {QPolygonF({{w, 0}, {w, h}, {w - r, h - b}, {w - r, t}}), right},
        {QPolygonF({{w, h}, {0, h}, {l, h - b}, {w - r, h - b}}), bottom},
        {QPolygonF({{0, h}, {0, 0}, {l, t}, {l, h - b}}), left},
    }};
}

// The parts of the picture the sides can reach: a band along each edge,
// without overlaps (the top and bottom bands take the corners). Sides wider
// than the picture make bands that cover it; negative sides make none.
std::vector<QRect> frameBands(const FrameStyle& f, int w, int h) {
    const int top = std::clamp(f.top, 0, h);
    const int bottom = std::clamp(f.bottom, 0, h - top);
    const int left = std::clamp(f.left, 0, w);
    const int right = std::clamp(f.right, 0, w - left);
    const int middle = h - top - bottom;
    std::vector<QRect> bands;
    for (const QRect& band : {QRect(0, 0, w, top), QRect(0, h - bottom, w, bottom), QRect(0, top, left, middle),
                              QRect(w - right, top, right, middle)})
        if (!band.isEmpty()) bands.push_back(band);
    return bands;
}

// The part of the frame inside one band, as a layer for FreeImage.
Bitmap bandLayer(std::span<const FilledShape> shapes, const QRect& band, int opacity) {
    QImage sides = makeCanvas(band.width(), band.height());
    QImage part = makeCanvas(band.width(), band.height());
    if (sides.isNull() || part.isNull()) return {};
    fillShapes(sides, shapes, band.topLeft());
    drawCanvas(part, sides, 0, 0, opacity);
    return canvasToBitmap(part);
}

}  // namespace

// Only the bands along the edges are drawn and laid over the picture, in
// place; the inside is never touched.
Drawn renderFrame(Bitmap bitmap, const FrameStyle& frame) {
    const bool convert = bitmap.bpp() != 24;
    bitmap = convertTo24BitsWhen(std::move(bitmap), convert);
    if (!bitmap) return {{}, "out of memory"};
    const int width = static_cast<int>(bitmap.width());
    const int height = static_cast<int>(bitmap.height());
    const auto shapes = frameShapes(frame, width, height);
    const std::vector<QRect> bands = frameBands(frame, width, height);
    // Every layer is made before the first is laid over, so that a picture
    // is either framed or left as it was.
    std::vector<Bitmap> layers;
    for (const QRect& band : bands) {
        layers.push_back(bandLayer(shapes, band, frame.opacity));
        if (!layers.back()) return {std::move(bitmap)};
    }
    for (size_t i = 0; i < bands.size(); ++i) compositeOver(bitmap, layers[i], bands[i].x(), bands[i].y());
    return {std::move(bitmap)};
}

}  // namespace pixalto
