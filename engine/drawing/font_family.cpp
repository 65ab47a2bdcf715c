#include "engine/drawing/font_family.h"

#include <dlfcn.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <mutex>
#include <vector>

namespace pixalto {

namespace {

// fontconfig is opened the first time a family is looked up, so that runs
// without a text watermark never load it (nor FreeType and expat with it).
struct Fontconfig {
    decltype(&FcPatternCreate) patternCreate = nullptr;
    decltype(&FcPatternDestroy) patternDestroy = nullptr;
    decltype(&FcPatternAddString) patternAddString = nullptr;
    decltype(&FcPatternGetString) patternGetString = nullptr;
    decltype(&FcPatternGetWithBinding) patternGetWithBinding = nullptr;
    decltype(&FcStrCmpIgnoreCase) strCmpIgnoreCase = nullptr;
    decltype(&FcConfigSubstitute) configSubstitute = nullptr;
    decltype(&FcDefaultSubstitute) defaultSubstitute = nullptr;
    decltype(&FcFontMatch) fontMatch = nullptr;
    bool usable = false;
};

template <typename Function>
bool bind(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(::dlsym(library, name));
    return function != nullptr;
}

// Stays open to the end of the process. Null when the library is missing.
const Fontconfig* fontconfig() {
    static const Fontconfig calls = [] {
        Fontconfig f;
        void* library = ::dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_LOCAL);
        if (!library) return f;
        f.usable = bind(library, "FcPatternCreate", f.patternCreate) &&
                   bind(library, "FcPatternDestroy", f.patternDestroy) &&
                   bind(library, "FcPatternAddString", f.patternAddString) &&
                   bind(library, "FcPatternGetString", f.patternGetString) &&
                   bind(library, "FcPatternGetWithBinding", f.patternGetWithBinding) &&
                   bind(library, "FcStrCmpIgnoreCase", f.strCmpIgnoreCase) &&
                   bind(library, "FcConfigSubstitute", f.configSubstitute) &&
                   bind(library, "FcDefaultSubstitute", f.defaultSubstitute) &&
                   bind(library, "FcFontMatch", f.fontMatch);
        return f;
    }();
    return calls.usable ? &calls : nullptr;
}

const Fontconfig& fc() { return *fontconfig(); }

std::vector<std::string> familiesOf(const FcPattern* pattern) {
    std::vector<std::string> families;
    FcChar8* value = nullptr;
    for (int i = 0; fc().patternGetString(pattern, FC_FAMILY, i, &value) == FcResultMatch; ++i)
        families.emplace_back(reinterpret_cast<const char*>(value));
    return families;
}

bool sameFamily(const std::string& a, const std::string& b) {
    return fc().strCmpIgnoreCase(reinterpret_cast<const FcChar8*>(a.c_str()),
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
    fc().configSubstitute(nullptr, pattern, FcMatchPattern);
    fc().defaultSubstitute(pattern);
    Substituted result;
    FcValue value;
    FcValueBinding binding;
    for (int i = 0; fc().patternGetWithBinding(pattern, FC_FAMILY, i, &value, &binding) == FcResultMatch; ++i) {
        if (value.type != FcTypeString) continue;
        result.names.emplace_back(reinterpret_cast<const char*>(value.u.s));
        result.strong.push_back(binding == FcValueBindingStrong);
    }
    return result;
}

FcPattern* familyPattern(const std::string& family) {
    FcPattern* pattern = fc().patternCreate();
    if (pattern) fc().patternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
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
        fc().patternDestroy(pattern);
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
    FcPattern* match = fc().fontMatch(nullptr, pattern, &result);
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
        fc().patternDestroy(match);
    }
    fc().patternDestroy(pattern);
    return resolved;
}

}  // namespace

std::string resolveFontFamily(const std::string& family) {
    static std::mutex lock;
    static std::map<std::string, std::string> known;
    {
        std::lock_guard guard(lock);
        if (auto it = known.find(family); it != known.end()) return it->second;
    }
    std::string resolved = fontconfig() ? matchFamily(family) : std::string();
    std::lock_guard guard(lock);
    known.emplace(family, resolved);
    return resolved;
}

}  // namespace pixalto
