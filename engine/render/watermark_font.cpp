#include "engine/render/watermark_font.h"

#include <QFontMetrics>
#include <QGuiApplication>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <mutex>
#include <vector>

#include "engine/render/render.h"

namespace pixalto {

namespace {

// Largest pixel size handed to the font engine.
constexpr int kMaxFontPixels = 16383;

std::vector<std::string> familiesOf(const FcPattern* pattern) {
    std::vector<std::string> families;
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &value) == FcResultMatch; ++i)
        families.emplace_back(reinterpret_cast<const char*>(value));
    return families;
}

bool sameFamily(const std::string& a, const std::string& b) {
    return FcStrCmpIgnoreCase(reinterpret_cast<const FcChar8*>(a.c_str()),
                              reinterpret_cast<const FcChar8*>(b.c_str())) == 0;
}

// The generic families that fontconfig's configuration gives faces for.
bool isGenericFamily(const std::string& family) {
    static constexpr const char* kGeneric[] = {"sans-serif", "serif", "monospace", "sans", "mono",
                                               "cursive",    "fantasy", "system-ui", "emoji", "math"};
    return std::any_of(std::begin(kGeneric), std::end(kGeneric), [&](const char* g) { return sameFamily(g, family); });
}

// The request's families after fontconfig's substitution, in order, with
// whether each is bound strongly.
struct Substituted {
    std::vector<std::string> names;
    std::vector<bool> strong;
};

Substituted substituted(FcPattern* pattern) {
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    Substituted result;
    FcValue value;
    FcValueBinding binding;
    for (int i = 0; FcPatternGetWithBinding(pattern, FC_FAMILY, i, &value, &binding) == FcResultMatch; ++i) {
        if (value.type != FcTypeString) continue;
        result.names.emplace_back(reinterpret_cast<const char*>(value.u.s));
        result.strong.push_back(binding == FcValueBindingStrong);
    }
    return result;
}

FcPattern* familyPattern(const std::string& family) {
    FcPattern* pattern = FcPatternCreate();
    if (pattern) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    return pattern;
}

// The weak families every unknown request falls through to: the default
// (sans-serif) faces, as fontconfig appends them.
const std::vector<std::string>& fallThroughFamilies() {
    static const std::vector<std::string> tail = [] {
        std::vector<std::string> weak;
        FcPattern* pattern = familyPattern("pixalto unknown family 0f3a");
        if (!pattern) return weak;
        const Substituted all = substituted(pattern);
        FcPatternDestroy(pattern);
        for (size_t i = 0; i < all.names.size(); ++i)
            if (!all.strong[i]) weak.push_back(all.names[i]);
        return weak;
    }();
    return tail;
}

// The families a match may come from for the request to count as loadable:
// the requested family and the aliases configured for it, strongly bound or
// weakly (the metric substitutes, Liberation Sans for Helvetica), up to where
// the list goes on as every unknown request's does (the default faces). A
// generic request (monospace, sans-serif) counts with its preferred faces.
std::vector<std::string> wantedFamilies(const Substituted& all) {
    const std::vector<std::string>& tail = fallThroughFamilies();
    const size_t probe = std::min<size_t>(tail.size(), 4);
    for (size_t i = 0; i < all.names.size(); ++i)
        if (all.strong[i] && isGenericFamily(all.names[i])) return all.names;
    std::vector<std::string> wanted;
    for (size_t i = 0; i < all.names.size(); ++i) {
        const bool tailStarts = probe > 0 && all.names.size() - i >= probe &&
                                std::equal(tail.begin(), tail.begin() + static_cast<std::ptrdiff_t>(probe),
                                           all.names.begin() + static_cast<std::ptrdiff_t>(i));
        if (!all.strong[i] && tailStarts) break;
        wanted.push_back(all.names[i]);
    }
    return wanted;
}

std::string matchFamily(const std::string& family) {
    FcPattern* pattern = familyPattern(family);
    if (!pattern) return {};
    const std::vector<std::string> wanted = wantedFamilies(substituted(pattern));
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string resolved;
    if (match) {
        for (const std::string& found : familiesOf(match)) {
            const bool accepted = std::any_of(wanted.begin(), wanted.end(),
                                              [&](const std::string& w) { return sameFamily(w, found); });
            if (accepted) {
                resolved = found;
                break;
            }
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return resolved;
}

QGuiApplication* guiApplication() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()); }

// The font loaded for a run: its description, the face fontconfig gave for
// it, and the font Qt loaded, held so that the face stays loaded for the run.
struct HeldFont {
    MarkFont mark;
    std::string family;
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

}  // namespace

std::string resolveFontFamily(const std::string& family) {
    static std::mutex lock;
    static std::map<std::string, std::string> known;
    {
        std::lock_guard guard(lock);
        if (auto it = known.find(family); it != known.end()) return it->second;
    }
    std::string resolved = matchFamily(family);
    std::lock_guard guard(lock);
    known.emplace(family, resolved);
    return resolved;
}

int fontPixelSize(int points) {
    const long long pixels = (static_cast<long long>(points) * 96 + 36) / 72;
    return static_cast<int>(std::clamp<long long>(pixels, 1, kMaxFontPixels));
}

bool ensureGuiApplication() {
    if (guiApplication()) return true;
    if (QCoreApplication::instance()) return false;
    // The console has no display: the application is made on the offscreen
    // platform. The environment and the C locale (which Qt sets from the
    // system's) are given back as they were, so console output is unchanged.
    const char* previous = std::getenv("QT_QPA_PLATFORM");
    const std::string saved = previous ? previous : "";
    const char* locale = std::setlocale(LC_ALL, nullptr);
    const std::string savedLocale = locale ? locale : "C";
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The console prints only its own lines: Qt's notes about its runtime
    // folder and the like are dropped; its fatal messages still end the process.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtFatalMsg) {
            std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
            std::abort();
        }
    });
    static int argc = 1;
    static char name[] = "pixalto";
    static char* argv[] = {name, nullptr};
    // Lives to the end of the process: fonts and text drawing rely on it.
    static QGuiApplication* application = new QGuiApplication(argc, argv);
    if (previous)
        setenv("QT_QPA_PLATFORM", saved.c_str(), 1);
    else
        unsetenv("QT_QPA_PLATFORM");
    std::setlocale(LC_ALL, savedLocale.c_str());
    return application != nullptr && guiApplication() != nullptr;
}

std::optional<QFont> watermarkFont(const MarkFont& mark) {
    if (!guiApplication()) return std::nullopt;
    std::string family;
    {
        FontSlot& slot = fontSlot();
        std::lock_guard guard(slot.lock);
        if (slot.held && slot.held->mark == mark) family = slot.held->family;
    }
    if (family.empty()) family = resolveFontFamily(mark.family);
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
    HeldFont held{font, family, fontFor(family, font)};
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
