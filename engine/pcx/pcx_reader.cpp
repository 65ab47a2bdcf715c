#include "engine/pcx/pcx_reader.h"

#include <algorithm>
#include <vector>

#include "engine/pcx/pcx_layouts.h"

namespace pixalto {

namespace {

// FreeImage refuses most of these, and gets the last byte of each line of
// four 1-bit planes wrong when the width is no multiple of 8.
constexpr PcxLayout kLayouts[] = {
    {1, 1, 1, PcxColours::Mono, true},      {1, 2, 4, PcxColours::Header, false},
    {1, 3, 4, PcxColours::Header, false},   {1, 4, 4, PcxColours::Header, false},
    {2, 1, 4, PcxColours::Cga, false},      {4, 1, 4, PcxColours::Header, false},
    {8, 1, 8, PcxColours::Trailer, true},   {8, 3, 24, PcxColours::Direct, true},
    {8, 4, 32, PcxColours::Direct, false},
};

struct Rgb {
    uint8_t r, g, b;
};

// The 16 colours of the CGA and EGA adapters, also the table of pictures
// whose header carries none.
constexpr Rgb kAdapterColours[16] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

// Foreground colours of the two CGA palettes (green, red, brown / cyan,
// magenta, grey), dim; the bright ones are 8 further on.
constexpr uint8_t kCgaForeground[2][3] = {{2, 4, 6}, {3, 5, 7}};

constexpr uint8_t kTrailerMarker = 0x0C;
constexpr size_t kTrailerSize = 1 + 256 * 3;

Rgb headerColour(const PcxHeader& h, unsigned i) {
    return {h.palette[i * 3], h.palette[i * 3 + 1], h.palette[i * 3 + 2]};
}

bool sameColour(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// Four different colours in the header are the picture's own colour table.
// Otherwise the header describes a CGA palette: the background is the high
// nibble of the first byte, and the second entry's green and blue choose the
// palette (green above blue: green, red, brown) and its intensity (either
// above 200: bright).
std::vector<Rgb> cgaColours(const PcxHeader& h) {
    std::vector<Rgb> table;
    for (unsigned i = 0; i < 4; ++i) table.push_back(headerColour(h, i));
    bool distinct = true;
    for (unsigned i = 0; i < 4; ++i)
        for (unsigned j = i + 1; j < 4; ++j) distinct = distinct && !sameColour(table[i], table[j]);
    if (distinct) return table;

    const uint8_t green = h.palette[4], blue = h.palette[5];
    const unsigned palette = green > blue ? 0 : 1;
    const unsigned bright = std::max(green, blue) > 200 ? 8 : 0;
    table[0] = kAdapterColours[h.palette[0] >> 4];
    for (unsigned i = 0; i < 3; ++i) table[i + 1] = kAdapterColours[kCgaForeground[palette][i] + bright];
    return table;
}

// The header's table; pictures of the version without one, and headers that
// hold nothing but zeros, take the adapter colours.
std::vector<Rgb> headerColours(const PcxHeader& h, unsigned count) {
    const bool empty = std::all_of(h.palette.begin(), h.palette.end(), [](uint8_t b) { return b == 0; });
    std::vector<Rgb> table;
    for (unsigned i = 0; i < count; ++i)
        table.push_back(h.version == 3 || empty ? kAdapterColours[i] : headerColour(h, i));
    return table;
}

// The 256-colour table at `at` (its marker byte), or grey levels when there
// is none.
std::vector<Rgb> trailerColours(std::string_view file, size_t at) {
    std::vector<Rgb> table;
    for (unsigned i = 0; i < 256; ++i) {
        if (at == std::string_view::npos) {
            const auto grey = static_cast<uint8_t>(i);
            table.push_back({grey, grey, grey});
            continue;
        }
        const size_t c = at + 1 + i * 3;
        table.push_back({static_cast<uint8_t>(file[c]), static_cast<uint8_t>(file[c + 1]),
                         static_cast<uint8_t>(file[c + 2])});
    }
    return table;
}

// The two colours of a 1-bit picture in one plane. Writers that mean other
// colours than black and white say so: they set the header's palette field
// to 1 (colour) and put the two colours first in the header's table. netpbm
// writes every two-colour picture that way; ImageMagick and GraphicsMagick
// write black then white there; Pillow sets the field and leaves the table
// empty. Paint programs of the CGA era leave the field 0, and their table
// holds leftovers of the adapter's settings (a 640 x 200 CGA picture carries
// red then black), while their pictures are black and white. So: the header's
// two colours when the field says colour and the two differ, else black and
// white.
std::vector<Rgb> monoColours(const PcxHeader& h) {
    const Rgb first = headerColour(h, 0), second = headerColour(h, 1);
    if (h.version != 3 && h.paletteInfo == 1 && !sameColour(first, second)) return {first, second};
    return {{0, 0, 0}, {255, 255, 255}};
}

std::vector<Rgb> coloursOf(std::string_view file, const PcxHeader& h, const PcxLayout& layout) {
    switch (layout.colours) {
        case PcxColours::Mono: return monoColours(h);
        case PcxColours::Cga: return cgaColours(h);
        case PcxColours::Header: return headerColours(h, 1u << (h.bitsPerPixel * h.planes));
        case PcxColours::Trailer: return trailerColours(file, pcxTrailerAt(file, h));
        case PcxColours::Direct: break;
    }
    return {};
}

// Walks the data after the header, up to `end` in the file, until `needed`
// bytes are decoded or the data ends, handing each run to emit(value, count)
// (a single byte is a run of one; the last run is cut to what is needed).
// Runs that carry on into the next line are allowed. Plain (uncompressed)
// data is not handed out. Returns where the data used ends in the file.
template <class Emit>
size_t walkRuns(std::string_view file, const PcxHeader& h, uint64_t needed, size_t end, Emit emit) {
    size_t in = kPcxHeaderSize;
    if (!h.runLength) return in + static_cast<size_t>(std::min<uint64_t>(needed, end - in));
    uint64_t pos = 0;
    while (pos < needed && in < end) {
        const auto c = static_cast<uint8_t>(file[in++]);
        if ((c & 0xC0) != 0xC0) {
            emit(c, size_t{1});
            ++pos;
            continue;
        }
        if (in >= end) break;
        const auto value = static_cast<uint8_t>(file[in++]);
        const auto count = static_cast<size_t>(std::min<uint64_t>(c & 0x3F, needed - pos));
        emit(value, count);
        pos += count;
    }
    return in;
}

// Decoding of the data after the header into out. Whatever the data does not
// fill stays zero.
void decodeRuns(std::string_view file, const PcxHeader& h, std::vector<uint8_t>& out) {
    if (!h.runLength) {
        const size_t count = std::min(out.size(), file.size() - kPcxHeaderSize);
        std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(kPcxHeaderSize), count, out.begin());
        return;
    }
    auto at = out.begin();
    walkRuns(file, h, out.size(), file.size(), [&at](uint8_t value, size_t count) { at = std::fill_n(at, count, value); });
}

// The 0x0C marker of a 256-colour table with all its 768 bytes at `at`.
bool trailerStartsAt(std::string_view file, size_t at) {
    return at >= kPcxHeaderSize && at <= file.size() && file.size() - at >= kTrailerSize &&
           static_cast<uint8_t>(file[at]) == kTrailerMarker;
}

// End of the run-length data: a 256-colour picture keeps its colour table
// after it.
size_t dataEnd(std::string_view file, const PcxHeader& h) {
    const PcxLayout* layout = pcxLayoutOf(h.bitsPerPixel, h.planes);
    const bool trailer = layout && layout->colours == PcxColours::Trailer &&
                         file.size() >= kTrailerSize && trailerStartsAt(file, file.size() - kTrailerSize);
    return trailer ? file.size() - kTrailerSize : file.size();
}

void setIndex(BYTE* line, unsigned bpp, unsigned x, unsigned index) {
    switch (bpp) {
        case 1:
            if (index & 1) line[x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
            break;
        case 4: line[x / 2] |= static_cast<BYTE>(x % 2 ? index & 0x0F : (index & 0x0F) << 4); break;
        default: line[x] = static_cast<BYTE>(index); break;
    }
}

// Each byte of a 1-bit plane spread over eight 4-bit pixels, the first pixel
// in the highest nibble.
struct PlaneSpread {
    uint32_t nibbles[256];
    constexpr PlaneSpread() : nibbles() {
        for (unsigned b = 0; b < 256; ++b)
            for (unsigned k = 0; k < 8; ++k)
                if (b & (0x80u >> k)) nibbles[b] |= 1u << (28 - 4 * k);
    }
};
constexpr PlaneSpread kPlaneSpread;

// One line of 2 to 4 planes of 1 bit into a 4-bit line, eight pixels (one
// byte of each plane) at a time. Columns the planes do not reach stay zero.
void gatherBitPlanes(const uint8_t* row, const PcxHeader& h, BYTE* line) {
    const unsigned columns = std::min<unsigned>(h.bytesPerLine, (h.width + 7) / 8);
    for (unsigned c = 0; c < columns; ++c) {
        uint32_t pixels = 0;
        for (unsigned p = 0; p < h.planes; ++p) pixels |= kPlaneSpread.nibbles[row[p * h.bytesPerLine + c]] << p;
        const unsigned count = std::min(8u, h.width - c * 8);
        if (count < 8) pixels &= ~0u << (32 - 4 * count);
        BYTE* out = line + c * 4;
        for (unsigned i = 0; i < (count + 1) / 2; ++i) out[i] = static_cast<BYTE>(pixels >> (24 - 8 * i));
    }
}

}  // namespace

PcxRunsSurvey surveyPcxRuns(std::string_view file, const PcxHeader& h) {
    const uint64_t lineBytes = pcxScanLineBytes(h);
    const uint64_t needed = lineBytes * h.height;
    PcxRunsSurvey survey;
    uint64_t decoded = 0;
    uint64_t lineEnd = lineBytes;  // end of the line that holds `decoded`, moved on at runs only
    const size_t in = walkRuns(file, h, needed, dataEnd(file, h), [&](uint8_t, size_t count) {
        if (count > 1) {  // a single byte cannot go over its line's end
            while (lineEnd && lineEnd <= decoded) lineEnd += lineBytes;
            if (decoded + count > lineEnd && lineEnd < needed) survey.runsCrossLines = true;
        }
        decoded += count;
    });
    const uint64_t found = h.runLength ? decoded : in - kPcxHeaderSize;
    survey.complete = found >= needed;
    if (survey.complete) survey.dataEnds = in;
    return survey;
}

size_t pcxTrailerAt(std::string_view file, const PcxHeader& h) {
    const PcxLayout* layout = pcxLayoutOf(h.bitsPerPixel, h.planes);
    if (!layout || layout->colours != PcxColours::Trailer) return std::string_view::npos;
    return pcxTrailerAfter(file, walkRuns(file, h, pcxScanLineBytes(h) * h.height, file.size(), [](uint8_t, size_t) {}));
}

size_t pcxTrailerAfter(std::string_view file, size_t dataEnds) {
    if (trailerStartsAt(file, dataEnds)) return dataEnds;
    if (file.size() >= kTrailerSize && trailerStartsAt(file, file.size() - kTrailerSize))
        return file.size() - kTrailerSize;
    return std::string_view::npos;
}

bool pcxColoursAsFreeImageReads(std::string_view file, const PcxHeader& h, const PcxRunsSurvey& runs) {
    const PcxLayout* layout = pcxLayoutOf(h.bitsPerPixel, h.planes);
    if (!layout) return false;
    if (layout->colours == PcxColours::Mono) {
        const std::vector<Rgb> colours = monoColours(h);
        return sameColour(colours[0], {0, 0, 0}) && sameColour(colours[1], {255, 255, 255});
    }
    if (layout->colours != PcxColours::Trailer) return true;
    const size_t at = runs.complete ? pcxTrailerAfter(file, runs.dataEnds) : pcxTrailerAt(file, h);
    return at == std::string_view::npos || at + kTrailerSize == file.size();
}

const PcxLayout* pcxLayoutOf(uint8_t bitsPerPixel, uint8_t planes) {
    for (const PcxLayout& l : kLayouts)
        if (l.bitsPerPixel == bitsPerPixel && l.planes == planes) return &l;
    return nullptr;
}

Bitmap decodePcx(std::string_view file, const PcxHeader& h) {
    const PcxLayout* layout = pcxLayoutOf(h.bitsPerPixel, h.planes);
    if (!layout || h.width == 0 || h.height == 0) return {};
    const size_t lineBytes = static_cast<size_t>(pcxScanLineBytes(h));
    std::vector<uint8_t> data(lineBytes * h.height);
    decodeRuns(file, h, data);

    Bitmap bitmap(FreeImage_Allocate(static_cast<int>(h.width), static_cast<int>(h.height),
                                     static_cast<int>(layout->bitmapBpp), FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK,
                                     FI_RGBA_BLUE_MASK));
    if (!bitmap) return {};

    const std::vector<Rgb> colours = coloursOf(file, h, *layout);
    if (RGBQUAD* palette = FreeImage_GetPalette(bitmap.get())) {
        for (size_t i = 0; i < colours.size() && i < FreeImage_GetColorsUsed(bitmap.get()); ++i)
            palette[i] = RGBQUAD{colours[i].b, colours[i].g, colours[i].r, 0};
    }

    const unsigned bits = h.bitsPerPixel, mask = (1u << bits) - 1;
    const unsigned channelAt[4] = {FI_RGBA_RED, FI_RGBA_GREEN, FI_RGBA_BLUE, FI_RGBA_ALPHA};
    const unsigned pixelBytes = layout->bitmapBpp / 8;
    for (unsigned y = 0; y < h.height; ++y) {
        const uint8_t* row = data.data() + lineBytes * y;
        BYTE* line = FreeImage_GetScanLine(bitmap.get(), static_cast<int>(h.height - 1 - y));
        if (bits == 1 && layout->bitmapBpp == 4) {
            gatherBitPlanes(row, h, line);
            continue;
        }
        for (unsigned x = 0; x < h.width; ++x) {
            const unsigned bit = x * bits;
            if (bit / 8 >= h.bytesPerLine) break;  // lines shorter than the width end in zeros
            if (layout->colours == PcxColours::Direct) {
                for (unsigned p = 0; p < h.planes; ++p)
                    line[x * pixelBytes + channelAt[p]] = row[p * h.bytesPerLine + x];
                continue;
            }
            const unsigned shift = 8 - bits - bit % 8;
            unsigned index = 0;
            for (unsigned p = 0; p < h.planes; ++p)
                index |= ((row[p * h.bytesPerLine + bit / 8] >> shift) & mask) << (p * bits);
            setIndex(line, layout->bitmapBpp, x, index);
        }
    }
    return bitmap;
}

}  // namespace pixalto
