// The text or picture watermark: a canvas built with the drawing layer,
// turned, fitted into its area, placed at one of nine positions and laid
// over the picture.
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "engine/render/canvas.h"
#include "engine/render/render.h"
#include "engine/render/watermark_font.h"
#include "engine/transforms/picture_helpers.h"

namespace pixalto {

namespace {

constexpr int kMinimumLineBox = 10;

struct Area {
    int64_t x = 0;
    int64_t y = 0;
    int64_t width = 0;
    int64_t height = 0;
};

Area areaFor(const MarkPlacement& p, int64_t width, int64_t height) {
    if (!p.insideFrame) return {0, 0, width, height};
    return {p.frameLeft, p.frameTop, width - p.frameLeft - p.frameRight, height - p.frameTop - p.frameBottom};
}

// Where a side of the watermark goes along one axis of the area.
enum class Anchor { Near, Centre, Far };

int64_t anchoredAt(Anchor anchor, int64_t extent, int64_t size, int64_t offset) {
    switch (anchor) {
    case Anchor::Near: return offset;
    case Anchor::Centre: return (extent - size) / 2;
    case Anchor::Far: return extent - size - offset;
    }
    return 0;
}

struct Position {
    int64_t x;
    int64_t y;
};

// Codes 0 to 8: top, middle and bottom rows of left, centre and right.
Position positionInArea(const MarkPlacement& p, const Area& area, int64_t width, int64_t height) {
    static constexpr Anchor kColumns[] = {Anchor::Near, Anchor::Centre, Anchor::Far};
    if (p.position < 0 || p.position > 8) return {area.x, area.y};
    const Anchor column = kColumns[p.position % 3];
    const Anchor row = kColumns[p.position / 3];
    return {area.x + anchoredAt(column, area.width, width, p.xOffset),
            area.y + anchoredAt(row, area.height, height, p.yOffset)};
}

// --- text -------------------------------------------------------------------

struct TextLayout {
    QStringList lines;
    int64_t boxWidth = 0;
    int64_t boxHeight = 0;
    int64_t lineAdvance = 0;
};

TextLayout layoutText(const QString& text, const QFont& font, const TextMark& m) {
    TextLayout layout;
    layout.lines = text.split(QStringLiteral("%eol%"), Qt::KeepEmptyParts, Qt::CaseInsensitive);
    if (layout.lines.size() > 1) {
        int widest = 0;
        int tallest = 0;
        for (const QString& line : layout.lines) {
            const TextExtent extent = measureText(font, line);
            widest = std::max(widest, extent.width);
            tallest = std::max(tallest, extent.height);
        }
        const int64_t lineHeight = std::max(tallest, kMinimumLineBox);
        layout.boxWidth = std::max(widest, kMinimumLineBox);
        layout.lineAdvance = lineHeight + m.leading;
        layout.boxHeight = lineHeight + static_cast<int64_t>(layout.lines.size() - 1) * layout.lineAdvance;
    } else {
        const TextExtent extent = measureText(font, text);
        layout.boxWidth = extent.width;
        layout.boxHeight = extent.height;
    }
    layout.boxWidth += 2 * static_cast<int64_t>(m.padding);
    layout.boxHeight += 2 * static_cast<int64_t>(m.padding);
    return layout;
}

// Left edge of a line of a multi-line text; a single line sits at the padding.
int64_t lineLeft(const TextLayout& layout, int64_t lineWidth, const TextMark& m) {
    const int64_t padding = m.padding;
    if (layout.lines.size() == 1) return padding;
    switch (m.alignment) {
    case 0: return padding;
    case 1: return std::llround((layout.boxWidth - lineWidth) / 2.0);
    case 2: return layout.boxWidth - lineWidth - padding;
    default: return 0;
    }
}

// Only the top-left keepWidth x keepHeight part of the box is drawn: an
// unturned watermark is cut to its area later anyway, and a huge font would
// otherwise ask for a huge canvas.
QImage textCanvas(const TextMark& m, int64_t keepWidth, int64_t keepHeight) {
    const std::optional<QFont> font = watermarkFont(m.font);
    if (!font) return {};
    const QString text = QString::fromStdString(m.text);
    const TextLayout layout = layoutText(text, *font, m);
    const RgbColor& textColor = m.color;
    const RgbColor& backColor = m.backColor;
    const auto lineTop = [&](qsizetype index) { return m.padding + index * layout.lineAdvance; };
    if (layout.boxWidth <= 0 || layout.boxHeight <= 0) return {};
    const int64_t canvasWidth = std::min(layout.boxWidth, keepWidth);
    const int64_t canvasHeight = std::min(layout.boxHeight, keepHeight);

    if (!m.antialiased) {
        QImage canvas = makeCanvas(canvasWidth, canvasHeight, canvasColor(backColor, m.backOpacity));
        if (canvas.isNull()) return {};
        for (qsizetype i = 0; i < layout.lines.size(); ++i) {
            const QString& line = layout.lines[i];
            const int64_t left = lineLeft(layout, measureText(*font, line).width, m);
            drawPlainText(canvas, *font, line, static_cast<int>(left), static_cast<int>(lineTop(i)),
                          canvasColor(textColor, m.textOpacity), canvasColor(backColor, m.backOpacity));
        }
        return canvas;
    }

    const QImage back = makeCanvas(canvasWidth, canvasHeight, canvasColor(backColor, 255));
    QImage letters = makeCanvas(canvasWidth, canvasHeight);
    QImage result = makeCanvas(canvasWidth, canvasHeight);
    if (back.isNull() || letters.isNull() || result.isNull()) return {};
    for (qsizetype i = 0; i < layout.lines.size(); ++i) {
        const QString& line = layout.lines[i];
        const int64_t left = lineLeft(layout, std::llround(measureVectorText(*font, line)), m);
        drawVectorText(letters, *font, line, static_cast<double>(left), static_cast<double>(lineTop(i)),
                       canvasColor(textColor, 255));
    }
    drawCanvas(result, back, 0, 0, m.backOpacity);
    drawCanvas(result, letters, 0, 0, m.textOpacity);
    return result;
}

// --- picture ----------------------------------------------------------------

// The picture at the opacity on a transparent canvas: laid over the picture
// it blends with it, whether the file has an alpha channel (scaled by the
// opacity) or not (all opaque, so the opacity alone).
QImage pictureCanvas(const PictureMark& m) {
    const QImage picture = loadPicture(m.path);
    if (picture.isNull()) return {};
    QImage canvas = makeCanvas(picture.width(), picture.height());
    if (canvas.isNull()) return {};
    drawCanvas(canvas, picture, 0, 0, m.opacity, CanvasBlend::AllChannels,
               m.grey ? PixelFilter::Grey : PixelFilter::None);
    return canvas;
}

bool turned(const MarkPlacement& p) { return p.rotation > 0 && p.rotation < 360; }

// Turns the canvas, fits it into its area, places it and lays it over the
// picture; only the part under the watermark is blended, in place.
Drawn placeMark(Bitmap bitmap, const QImage& canvas, const MarkPlacement& placement) {
    const int64_t pictureWidth = bitmap.width();
    const int64_t pictureHeight = bitmap.height();
    const Area area = areaFor(placement, pictureWidth, pictureHeight);
    Bitmap mark = canvasToBitmap(canvas);
    if (!mark) return {std::move(bitmap)};

    if (turned(placement)) {
        if (!rotatedPictureFits(mark.width(), mark.height(), 32, placement.rotation)) return {std::move(bitmap)};
        mark = mark.then([&](FIBITMAP* dib) { return FreeImage_Rotate(dib, placement.rotation, nullptr); });
        if (!mark) return {std::move(bitmap)};
    }

    int64_t width = mark.width();
    int64_t height = mark.height();
    if (width + placement.xOffset > area.width) width = area.width - placement.xOffset;
    if (height + placement.yOffset > area.height) height = area.height - placement.yOffset;
    if (width != mark.width() || height != mark.height()) {
        // No room left after the offsets: the file cannot be watermarked.
        if (width <= 0 || height <= 0) return {{}, "watermark does not fit"};
        mark = mark.then([&](FIBITMAP* dib) {
            return FreeImage_Copy(dib, 0, 0, static_cast<int>(width), static_cast<int>(height));
        });
        if (!mark) return {{}, "out of memory"};
    }

    const Position at = positionInArea(placement, area, width, height);
    // A watermark reaching past the picture (negative offsets) is left out.
    if (at.x < 0 || at.y < 0 || at.x + width > pictureWidth || at.y + height > pictureHeight)
        return {std::move(bitmap)};
    compositeOver(bitmap, mark, at.x, at.y);
    return {std::move(bitmap)};
}

Bitmap as24Bits(Bitmap bitmap) {
    const bool convert = bitmap.bpp() != 24;
    return convertTo24BitsWhen(std::move(bitmap), convert);
}

}  // namespace

Drawn renderTextMark(Bitmap bitmap, const TextMark& mark) {
    bitmap = as24Bits(std::move(bitmap));
    if (!bitmap) return {{}, "out of memory"};
    const MarkPlacement& p = mark.placement;
    const Area area = areaFor(p, bitmap.width(), bitmap.height());
    // At least one pixel, so that a box without room still fails when placed.
    const int64_t keepWidth = turned(p) ? INT64_MAX : std::max<int64_t>(1, area.width - p.xOffset);
    const int64_t keepHeight = turned(p) ? INT64_MAX : std::max<int64_t>(1, area.height - p.yOffset);
    const QImage canvas = textCanvas(mark, keepWidth, keepHeight);
    if (canvas.isNull()) return {std::move(bitmap)};
    return placeMark(std::move(bitmap), canvas, p);
}

Drawn renderPictureMark(Bitmap bitmap, const PictureMark& mark) {
    bitmap = as24Bits(std::move(bitmap));
    if (!bitmap) return {{}, "out of memory"};
    const QImage canvas = pictureCanvas(mark);
    if (canvas.isNull()) return {std::move(bitmap)};
    return placeMark(std::move(bitmap), canvas, mark.placement);
}

}  // namespace pixalto
