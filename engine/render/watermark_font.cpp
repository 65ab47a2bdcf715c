#include "engine/render/watermark_font.h"

#include <QFontMetrics>
#include <QGuiApplication>

#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <future>
#include <mutex>
#include <thread>

#include "engine/drawing/font_family.h"
#include "engine/render/render.h"

namespace pixalto {

namespace {

// Largest pixel size handed to the font engine.
constexpr int kMaxFontPixels = 16383;

QGuiApplication* guiApplication() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()); }

// The font loaded for a run: its description and the font Qt loaded, held
// so that the face stays loaded for the run.
struct HeldFont {
    MarkFont mark;
    QFont font;
};

struct FontSlot {
    std::mutex lock;
    std::optional<HeldFont> held;
};

FontSlot& fontSlot() {
    // Never destroyed: a font must not outlive the application at exit.
    static FontSlot* slot = new FontSlot;
    return *slot;
}

QFont fontFor(const std::string& family, const MarkFont& mark) {
    QFont font(QString::fromStdString(family));
    font.setPixelSize(fontPixelSize(mark.points));
    const FontAttributes attributes = fontAttributesFor(mark.style, mark.effect);
    font.setBold(attributes.bold);
    font.setItalic(attributes.italic);
    font.setUnderline(attributes.underline);
    font.setStrikeOut(attributes.strikeOut);
    return font;
}

// The console has no display: the application is made on the offscreen
// platform. The C locale, which Qt sets from the system's, is given back as
// it was, so console output is unchanged.
QGuiApplication* makeGuiApplication() {
    const char* locale = std::setlocale(LC_ALL, nullptr);
    const std::string savedLocale = locale ? locale : "C";
    // The console prints only its own lines: Qt's notes about its runtime
    // folder and the like are dropped; its fatal messages still end the process.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtFatalMsg) {
            std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
            std::abort();
        }
    });
    // The platform is named on the command line Qt parses, which outranks
    // QT_QPA_PLATFORM: the environment is not touched while workers may read it.
    static int argc = 3;
    static char name[] = "pixalto";
    static char platformOption[] = "-platform";
    static char platform[] = "offscreen";
    static char* argv[] = {name, platformOption, platform, nullptr};
    // Lives to the end of the process: fonts and text drawing rely on it.
    auto* application = new QGuiApplication(argc, argv);
    std::setlocale(LC_ALL, savedLocale.c_str());
    return application;
}

bool onProcessMainThread() { return ::gettid() == ::getpid(); }

}  // namespace

int fontPixelSize(int points) {
    const long long pixels = (static_cast<long long>(points) * 96 + 36) / 72;
    return static_cast<int>(std::clamp<long long>(pixels, 1, kMaxFontPixels));
}

bool ensureGuiApplication() {
    static std::mutex lock;
    std::lock_guard guard(lock);
    if (guiApplication()) return true;
    if (QCoreApplication::instance()) return false;
    if (onProcessMainThread()) return makeGuiApplication() != nullptr;
    // Asked from a worker, which ends with its run: Qt takes the thread that
    // makes the application for its main thread, so the application is made
    // on a thread of its own that stays, idle, until the process ends.
    std::promise<void> made;
    std::future<void> ready = made.get_future();
    std::thread([made = std::move(made)]() mutable {
        makeGuiApplication();
        made.set_value();
        for (;;) ::pause();
    }).detach();
    ready.wait();
    return guiApplication() != nullptr;
}

std::optional<QFont> watermarkFont(const MarkFont& mark) {
    if (!guiApplication()) return std::nullopt;
    const std::string family = resolveFontFamily(mark.family);
    if (family.empty()) return std::nullopt;
    return fontFor(family, mark);
}

std::optional<MarkFont> heldWatermarkFont() {
    FontSlot& slot = fontSlot();
    std::lock_guard guard(slot.lock);
    if (!slot.held) return std::nullopt;
    return slot.held->mark;
}

const char* prepareWatermarkFont(const MarkFont& font, bool forDrawing) {
    const std::string family = resolveFontFamily(font.family);
    if (family.empty()) return "the font family is not installed";
    if (!forDrawing) return nullptr;
    if (!ensureGuiApplication()) return "text cannot be drawn without a Qt GUI application";
    HeldFont held{font, fontFor(family, font)};
    static_cast<void>(QFontMetrics(held.font).height());  // Qt loads the face now, not in the first file
    FontSlot& slot = fontSlot();
    std::lock_guard guard(slot.lock);
    slot.held = std::move(held);
    return nullptr;
}

void releaseWatermarkFontSlot() {
    FontSlot& slot = fontSlot();
    std::lock_guard guard(slot.lock);
    slot.held.reset();
}

}  // namespace pixalto
