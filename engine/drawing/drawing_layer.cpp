#include "engine/drawing/drawing_layer.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <utility>

#include "core/colour_text.h"
#include "engine/drawing/bmp_info_header.h"
#include "engine/drawing/font_family.h"
#include "engine/naming/filename_mask.h"
#include "engine/pcx/pcx_loader.h"
#include "platform/allocator.h"
#include "platform/paths.h"

namespace pixalto {

namespace {

constexpr int kSolidFrame = 1;
constexpr int kTextWatermark = 1;
constexpr int kPictureWatermark = 2;
constexpr int kFrameBoundary = 1;

struct LayerState {
    std::mutex lock;
    const DrawingLayer* chosen = nullptr;
    bool triedModule = false;
    // The text watermark's font of the run, checked before the module was
    // loaded and waiting for it; once handed over, why the module could not
    // load it (null: it could).
    std::optional<MarkFont> waitingFont;
    const char* fontFailure = nullptr;
};

LayerState& state() {
    static LayerState s;
    return s;
}

void refuse(const std::string& path, const std::string& why) {
    std::fprintf(stderr, "Cannot load the drawing module %s: %s\n", path.c_str(), why.c_str());
}

// The module stays loaded until the process ends: bitmaps and the Qt
// application it made may live as long. A module that fails a check is
// closed again before anything of it runs beyond its entry point.
const DrawingLayer* loadModule() {
    const std::string path = programFolder() + kDrawingModuleFile;
    // The module's libraries (Qt, fonts) stay for the rest of the process;
    // the memory of the pictures done so far goes back first, so that the
    // largest picture and the libraries do not add up.
    returnFreeMemory();
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = ::dlerror();
        refuse(path, why ? why : "it cannot be opened");
        return nullptr;
    }
    using Entry = const DrawingLayer* (*)();
    const auto entry = reinterpret_cast<Entry>(::dlsym(handle, kDrawingLayerEntry));
    const DrawingLayer* layer = entry ? entry() : nullptr;
    if (!layer) {
        refuse(path, "it is not a drawing module");
    } else if (layer->interfaceVersion != kDrawingInterfaceVersion) {
        refuse(path, "it has interface version " + std::to_string(layer->interfaceVersion) +
                         ", this program needs version " + std::to_string(kDrawingInterfaceVersion));
        layer = nullptr;
    }
    if (!layer) ::dlclose(handle);
    return layer;
}

MarkPlacement placementOf(const ConversionSettings& s, int boundary, int position, int32_t xOffset,
                          int32_t yOffset, int32_t rotation) {
    return {position,          xOffset,          yOffset,           rotation,
            boundary == kFrameBoundary && s.doFrame != 0,
            s.frameSolidLeft,  s.frameSolidRight, s.frameSolidTop,  s.frameSolidBottom};
}

Bitmap drawnOrFailed(DrawnBitmap drawn, std::string* failure) {
    if (!drawn.bitmap && failure) *failure = drawn.failure ? drawn.failure : "drawing failed";
    return Bitmap(drawn.bitmap);
}

Bitmap withoutLayer(std::string* failure) {
    if (failure) *failure = "no usable drawing module";
    return {};
}

// Hands the run's font, if one waits, to the layer: the caller holds the
// lock and has just loaded the module, so that no file draws before the
// layer has what text needs (Qt's application, made then if missing, must not
// be painted with while it is being made).
void handOverRunFont(LayerState& s, const DrawingLayer& layer) {
    if (!s.waitingFont) return;
    s.fontFailure = layer.loadFont(*s.waitingFont, true);
    s.waitingFont.reset();
}

// Null when text can be drawn with the run's font, else why not.
const char* runFontFailure() {
    LayerState& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.fontFailure;
}

}  // namespace

void useDrawingLayer(const DrawingLayer* layer) {
    LayerState& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    s.chosen = layer;
    s.triedModule = layer != nullptr;
}

const DrawingLayer* drawingLayer() {
    LayerState& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    if (!s.triedModule) {
        s.triedModule = true;
        s.chosen = loadModule();
        if (s.chosen) handOverRunFont(s, *s.chosen);
    }
    return s.chosen;
}

FrameStyle frameStyleOf(const ConversionSettings& s) {
    return {s.frameSolidLeft,
            s.frameSolidRight,
            s.frameSolidTop,
            s.frameSolidBottom,
            parseColourText(s.frameSolidLeftColor),
            parseColourText(s.frameSolidRightColor),
            parseColourText(s.frameSolidTopColor),
            parseColourText(s.frameSolidBottomColor),
            s.frameSolidOpacity};
}

MarkFont markFontOf(const ConversionSettings& s) { return {s.wmFont, s.wmFontSize, s.wmFontStyle, s.wmFontEffect}; }

TextMark textMarkOf(const ConversionSettings& s, const FileNaming& file) {
    TextMark mark;
    mark.text = expandWatermarkText(s.wmText, file);
    mark.font = markFontOf(s);
    mark.leading = s.wmFontLeading;
    mark.color = parseColourText(s.wmFontColor);
    mark.textOpacity = s.wmTextOpacity;
    mark.backColor = parseColourText(s.wmBackColor);
    mark.backOpacity = s.wmBackOpacity;
    mark.antialiased = s.wmTextAntialiasing != 0;
    mark.alignment = s.wmTextAlignment;
    mark.padding = s.wmTextPadding;
    mark.placement = placementOf(s, s.wmTextBoundary, s.wmTextPosition, s.wmTextXOffset, s.wmTextYOffset,
                                 s.wmTextRotation);
    return mark;
}

PictureMark pictureMarkOf(const ConversionSettings& s) {
    return {s.wmImage, s.wmImageGreyscale != 0, s.wmImageOpacity,
            placementOf(s, s.wmImageBoundary, s.wmImagePosition, s.wmImageXOffset, s.wmImageYOffset,
                        s.wmImageRotation)};
}

Bitmap drawFrame(Bitmap bitmap, const ConversionSettings& settings, std::string* failure) {
    if (!settings.doFrame || !bitmap) return bitmap;
    const bool convert = bitmap.bpp() != 24;
    bitmap = convertTo24BitsWhen(std::move(bitmap), convert);
    if (!bitmap || settings.doFrame != kSolidFrame) return bitmap;
    const DrawingLayer* layer = drawingLayer();
    if (!layer) return withoutLayer(failure);
    return drawnOrFailed(layer->drawFrame(bitmap.release(), frameStyleOf(settings)), failure);
}

Bitmap drawWatermark(Bitmap bitmap, const ConversionSettings& settings, const FileNaming& file,
                     std::string* failure) {
    if (!settings.doWatermark || !bitmap) return bitmap;
    const bool convert = bitmap.bpp() != 24;
    bitmap = convertTo24BitsWhen(std::move(bitmap), convert);
    const bool text = settings.doWatermark == kTextWatermark;
    if (!bitmap || (!text && settings.doWatermark != kPictureWatermark)) return bitmap;
    const DrawingLayer* layer = drawingLayer();
    if (!layer) return withoutLayer(failure);
    if (const char* why = text ? runFontFailure() : nullptr) {
        if (failure) *failure = why;
        return {};
    }
    const DrawnBitmap drawn = text ? layer->drawTextMark(bitmap.release(), textMarkOf(settings, file))
                                   : layer->drawPictureMark(bitmap.release(), pictureMarkOf(settings));
    return drawnOrFailed(drawn, failure);
}

namespace {

bool isColour(const RgbColor& c) { return c.red != c.green || c.green != c.blue; }

bool frameDrawsColour(const ConversionSettings& s) {
    if (s.doFrame != kSolidFrame || s.frameSolidOpacity <= 0) return false;
    const FrameStyle f = frameStyleOf(s);
    const std::pair<int32_t, RgbColor> sides[] = {
        {f.left, f.leftColor}, {f.right, f.rightColor}, {f.top, f.topColor}, {f.bottom, f.bottomColor}};
    return std::any_of(std::begin(sides), std::end(sides),
                       [](const auto& side) { return side.first > 0 && isColour(side.second); });
}

bool watermarkDrawsColour(const ConversionSettings& s) {
    if (s.doWatermark == kTextWatermark)
        return (s.wmTextOpacity > 0 && isColour(parseColourText(s.wmFontColor))) ||
               (s.wmBackOpacity > 0 && isColour(parseColourText(s.wmBackColor)));
    if (s.doWatermark != kPictureWatermark || s.wmImageOpacity <= 0 || s.wmImageGreyscale) return false;
    const WatermarkPicture picture = loadWatermarkPicture(s.wmImage);
    return picture.pixels && !isGreyPicture(picture.pixels.get());
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

bool drawsColour(const ConversionSettings& settings) {
    return frameDrawsColour(settings) || watermarkDrawsColour(settings);
}

WatermarkPicture loadWatermarkPicture(const std::string& path) {
    if (path.empty()) return {};
    FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.c_str(), 0);
    if (format == FIF_UNKNOWN) format = FreeImage_GetFIFFromFilename(path.c_str());
    if (format == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(format)) return {};
    Bitmap picture;
    if (format == FIF_PCX) {
        picture = loadPcx(path);
    } else {
        // A BMP file with a longer info header is read as its copy with the
        // plain one.
        std::string plainBmp = format == FIF_BMP ? withPlainBmpInfoHeader(fileBytes(path)) : std::string();
        const auto load = [&](int flags) {
            if (plainBmp.empty()) return Bitmap(FreeImage_Load(format, path.c_str(), flags));
            FIMEMORY* stream =
                FreeImage_OpenMemory(reinterpret_cast<BYTE*>(plainBmp.data()), static_cast<DWORD>(plainBmp.size()));
            Bitmap read(stream ? FreeImage_LoadFromMemory(format, stream, flags) : nullptr);
            if (stream) FreeImage_CloseMemory(stream);
            return read;
        };
        // The size first, so that no picture past the ceiling is ever decoded.
        if (FreeImage_FIFSupportsNoPixels(format)) {
            const Bitmap header = load(FIF_LOAD_NOPIXELS);
            if (!header || !fitsPixelMemory(header.width(), header.height(), 32)) return {};
        }
        picture = load(0);
    }
    if (!picture || !fitsPixelMemory(picture.width(), picture.height(), 32)) return {};
    const FREE_IMAGE_TYPE type = FreeImage_GetImageType(picture.get());
    const bool hasAlpha = (type == FIT_BITMAP && picture.bpp() == 32) || type == FIT_RGBA16 ||
                          type == FIT_RGBAF || FreeImage_IsTransparent(picture.get());
    if (type != FIT_BITMAP && type != FIT_RGB16 && type != FIT_RGBA16)
        picture = picture.then([](FIBITMAP* dib) { return FreeImage_ConvertToStandardType(dib, TRUE); });
    picture = picture.then(FreeImage_ConvertTo32Bits);
    if (!picture) return {};
    return {std::move(picture), hasAlpha};
}

bool watermarkPictureLoads(const std::string& path) { return static_cast<bool>(loadWatermarkPicture(path).pixels); }

bool loadWatermarkFont(const ConversionSettings& settings) {
    const MarkFont font = markFontOf(settings);
    const bool forDrawing = settings.doWatermark == kTextWatermark;
    LayerState& s = state();
    {
        std::lock_guard<std::mutex> guard(s.lock);
        if (!s.triedModule) {
            // The module is not loaded yet, and a run that only checks the
            // font or never gets to a picture does not load it: the face is
            // found now, and loaded with the first file that draws text,
            // after that file's picture is read.
            if (resolveFontFamily(font.family).empty()) return false;
            if (forDrawing) s.waitingFont = font;
            return true;
        }
    }
    const DrawingLayer* layer = drawingLayer();
    return layer && !layer->loadFont(font, forDrawing);
}

void releaseWatermarkFont() {
    // Nothing was loaded when no layer is in use yet: do not load one now.
    LayerState& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    s.waitingFont.reset();
    s.fontFailure = nullptr;
    if (s.chosen) s.chosen->releaseFont();
}

}  // namespace pixalto
