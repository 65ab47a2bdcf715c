#include "engine/formats/xpm/xpm_writer.h"

#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/bitmap.h"
#include "platform/interrupts.h"

namespace pixalto {

namespace {

// Printable ASCII without space, '"', '\', '/', '*' and '?'.
constexpr std::string_view kNameCharacters =
    "!#$%&'()+,-.0123456789:;<=>@ABCDEFGHIJKLMNOPQRSTUVWXYZ[]^_`abcdefghijklmnopqrstuvwxyz{|}~";
static_assert(kNameCharacters.size() == 89);

// A picture as rows of 0xRRGGBB colours, top row first.
class ColourRows {
public:
    explicit ColourRows(FIBITMAP* dib) {
        const unsigned bpp = FreeImage_GetBPP(dib);
        const bool palette = bpp <= 8 && FreeImage_GetPalette(dib) != nullptr;
        if (FreeImage_GetImageType(dib) == FIT_BITMAP && ((palette && bpp == 8) || bpp == 24 || bpp == 32)) {
            dib_ = dib;
        } else {
            converted_.reset(palette ? FreeImage_ConvertTo8Bits(dib) : FreeImage_ConvertTo24Bits(dib));
            dib_ = converted_.get();
        }
        if (!dib_) return;
        bytesPerPixel_ = FreeImage_GetBPP(dib_) / 8;
        if (bytesPerPixel_ == 1) {
            const RGBQUAD* entries = FreeImage_GetPalette(dib_);
            for (unsigned i = 0; i < FreeImage_GetColorsUsed(dib_) && i < 256; ++i)
                paletteColours_[i] = rgb(entries[i].rgbRed, entries[i].rgbGreen, entries[i].rgbBlue);
        }
    }
    bool valid() const { return dib_ && FreeImage_GetWidth(dib_) > 0 && FreeImage_GetHeight(dib_) > 0; }
    unsigned width() const { return FreeImage_GetWidth(dib_); }
    unsigned height() const { return FreeImage_GetHeight(dib_); }

    // The colours of row y (0 at the top).
    void readRow(unsigned y, std::vector<uint32_t>& out) const {
        const BYTE* p = FreeImage_GetScanLine(dib_, static_cast<int>(height() - 1 - y));
        out.resize(width());
        for (uint32_t& colour : out) {
            colour = bytesPerPixel_ == 1 ? paletteColours_[*p]
                                         : rgb(p[FI_RGBA_RED], p[FI_RGBA_GREEN], p[FI_RGBA_BLUE]);
            p += bytesPerPixel_;
        }
    }

private:
    static uint32_t rgb(BYTE r, BYTE g, BYTE b) { return uint32_t{r} << 16 | uint32_t{g} << 8 | b; }

    FIBITMAP* dib_ = nullptr;
    Bitmap converted_;
    unsigned bytesPerPixel_ = 0;
    uint32_t paletteColours_[256] = {};
};

bool put(std::FILE* file, const std::string& text) {
    return !interrupted() && std::fwrite(text.data(), 1, text.size(), file) == text.size();
}

}  // namespace

int xpmCharsPerPixel(uint64_t colours) {
    int chars = 1;
    for (uint64_t named = kNameCharacters.size(); named < colours; named *= kNameCharacters.size()) ++chars;
    return chars;
}

std::string xpmColourName(uint64_t n, int charsPerPixel) {
    std::string name(static_cast<size_t>(charsPerPixel), kNameCharacters[0]);
    for (auto c = name.rbegin(); c != name.rend(); ++c, n /= kNameCharacters.size())
        *c = kNameCharacters[n % kNameCharacters.size()];
    return name;
}

bool writeXpm(FIBITMAP* dib, std::FILE* file) {
    if (!dib) return false;
    const ColourRows picture(dib);
    if (!picture.valid()) return false;
    const unsigned width = picture.width(), height = picture.height();

    // The colours by first use; each pixel keeps its colour's number.
    std::unordered_map<uint32_t, uint32_t> numberOf;
    std::vector<uint32_t> colours;
    std::vector<uint32_t> numbers(static_cast<size_t>(width) * height);
    std::vector<uint32_t> row;
    for (unsigned y = 0; y < height; ++y) {
        picture.readRow(y, row);
        for (unsigned x = 0; x < width; ++x) {
            const auto [it, added] = numberOf.try_emplace(row[x], static_cast<uint32_t>(colours.size()));
            if (added) colours.push_back(row[x]);
            numbers[static_cast<size_t>(y) * width + x] = it->second;
        }
    }
    const int chars = xpmCharsPerPixel(colours.size());
    std::vector<std::string> names(colours.size());
    for (size_t i = 0; i < colours.size(); ++i) names[i] = xpmColourName(i, chars);

    char line[64];
    std::snprintf(line, sizeof line, "\"%u %u %zu %d\",\n", width, height, colours.size(), chars);
    std::string text = "/* XPM */\nstatic char *image[] = {\n/* columns rows colors chars-per-pixel */\n";
    text += line;
    for (size_t i = 0; i < colours.size(); ++i) {
        std::snprintf(line, sizeof line, " c #%06X\",\n", static_cast<unsigned>(colours[i]));
        text += '"' + names[i] + line;
    }
    text += "/* pixels */\n";
    if (!put(file, text)) return false;
    for (unsigned y = 0; y < height; ++y) {
        text = '"';
        for (unsigned x = 0; x < width; ++x) text += names[numbers[static_cast<size_t>(y) * width + x]];
        text += y + 1 < height ? "\",\n" : "\"\n};\n";
        if (!put(file, text)) return false;
    }
    return true;
}

}  // namespace pixalto
