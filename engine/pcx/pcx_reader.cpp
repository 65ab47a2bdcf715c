#include "engine/pcx/pcx_reader.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/pcx/pcx_layouts.h"

namespace pixalto {

namespace {

constexpr PcxLayout kLayouts[] = {
    {1, 1, 1, PcxColours::Mono},     {1, 2, 4, PcxColours::Header}, {1, 3, 4, PcxColours::Header},
    {1, 4, 4, PcxColours::Header},   {2, 1, 4, PcxColours::Cga},    {4, 1, 4, PcxColours::Header},
    {8, 1, 8, PcxColours::Trailer},  {8, 3, 24, PcxColours::Direct}, {8, 4, 32, PcxColours::Direct},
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

// The 0x0C marker of a 256-colour table with all its 768 bytes at `at`.
bool trailerStartsAt(const PcxBytes& file, size_t at) {
    if (at < kPcxHeaderSize || at > file.size() || file.size() - at < kTrailerSize) return false;
    std::string scratch;
    const std::string_view marker = file.read(at, 1, scratch);
    return marker.size() == 1 && static_cast<uint8_t>(marker[0]) == kTrailerMarker;
}

// Where the 256-colour table of an 8-bit picture whose data ends at dataEnds
// starts (its marker byte), or npos when it has none. The table follows the
// picture data, and is looked for there first: many files carry more bytes
// after it (padding, a second copy, another program's trailer). Then at the
// file's end, for writers that leave bytes between the data and the table.
size_t trailerAfter(const PcxBytes& file, size_t dataEnds) {
    if (trailerStartsAt(file, dataEnds)) return dataEnds;
    if (file.size() >= kTrailerSize && trailerStartsAt(file, file.size() - kTrailerSize))
        return file.size() - kTrailerSize;
    return std::string_view::npos;
}

// The 256-colour table at `at` (its marker byte), or grey levels when there
// is none.
std::vector<Rgb> trailerColours(const PcxBytes& file, size_t at) {
    std::string scratch;
    const std::string_view trailer =
        at == std::string_view::npos ? std::string_view() : file.read(at, kTrailerSize, scratch);
    std::vector<Rgb> table;
    for (unsigned i = 0; i < 256; ++i) {
        if (trailer.size() < kTrailerSize) {
            const auto grey = static_cast<uint8_t>(i);
            table.push_back({grey, grey, grey});
            continue;
        }
        const size_t c = 1 + i * 3;
        table.push_back({static_cast<uint8_t>(trailer[c]), static_cast<uint8_t>(trailer[c + 1]),
                         static_cast<uint8_t>(trailer[c + 2])});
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

std::vector<Rgb> coloursOf(const PcxBytes& file, const PcxHeader& h, const PcxLayout& layout,
                           size_t dataEnds) {
    switch (layout.colours) {
        case PcxColours::Mono: return monoColours(h);
        case PcxColours::Cga: return cgaColours(h);
        case PcxColours::Header: return headerColours(h, 1u << (h.bitsPerPixel * h.planes));
        case PcxColours::Trailer: return trailerColours(file, trailerAfter(file, dataEnds));
        case PcxColours::Direct: break;
    }
    return {};
}

// The data after the header as the decoder walks it, a block at a time:
// `in` runs up to `limit`, the end of the block read last.
class DataCursor {
public:
    DataCursor(PcxBytes& file, size_t end) : file_(file), end_(end) {}

    // The next block, up to the data's end; false when there is none.
    bool more() {
        const std::string_view next = file_.block(limitOffset_, end_);
        if (next.empty()) return false;
        in = reinterpret_cast<const uint8_t*>(next.data());
        limit = in + next.size();
        limitOffset_ += next.size();
        return true;
    }
    // Where `in` is in the file.
    size_t position() const { return limitOffset_ - static_cast<size_t>(limit - in); }

    const uint8_t* in = nullptr;
    const uint8_t* limit = nullptr;

private:
    PcxBytes& file_;
    size_t end_;
    size_t limitOffset_ = kPcxHeaderSize;
};

// Decodes the data after the header, up to `end` in the file, one scan line
// (all planes, row.size() bytes) at a time, handing each whole line to
// put(y, line). A single byte below 0xC0 is itself; 0xC0 + n followed by a
// value is n times the value, and such a run may go on into the next line.
// Plain (uncompressed) data is handed out in place where a block holds the
// whole line. Returns where the data used ends in the file, or npos when it
// ends before the last line.
template <class Put>
size_t decodeLines(PcxBytes& file, const PcxHeader& h, size_t end, std::vector<uint8_t>& row, Put put) {
    DataCursor data(file, end);
    const size_t lineBytes = row.size();
    uint8_t* line = row.data();
    if (!h.runLength) {
        for (uint32_t y = 0; y < h.height; ++y) {
            if (static_cast<size_t>(data.limit - data.in) >= lineBytes) {
                put(y, data.in);
                data.in += lineBytes;
                continue;
            }
            for (size_t at = 0; at < lineBytes;) {
                if (data.in == data.limit && !data.more()) return std::string_view::npos;
                const size_t take = std::min(lineBytes - at, static_cast<size_t>(data.limit - data.in));
                std::memcpy(line + at, data.in, take);
                data.in += take;
                at += take;
            }
            put(y, line);
        }
        return data.position();
    }
    // Kept in locals: the line's byte stores could otherwise be taken to
    // change the cursor's members.
    const uint8_t* in = data.in;
    const uint8_t* limit = data.limit;
    const auto more = [&] {
        if (!data.more()) return false;
        in = data.in;
        limit = data.limit;
        return true;
    };
    size_t carried = 0;  // what is left of a run at the end of the line before
    uint8_t carriedValue = 0;
    for (uint32_t y = 0; y < h.height; ++y) {
        size_t at = std::min(carried, lineBytes);
        std::memset(line, carriedValue, at);
        carried -= at;
        while (at < lineBytes) {
            if (in == limit && !more()) return std::string_view::npos;
            const uint8_t c = *in++;
            if (c < 0xC0) {
                line[at++] = c;
                continue;
            }
            if (in == limit && !more()) return std::string_view::npos;
            const uint8_t value = *in++;
            const size_t count = c & 0x3F;
            const size_t take = std::min(count, lineBytes - at);
            std::memset(line + at, value, take);
            at += take;
            carried = count - take;
            carriedValue = value;
        }
        put(y, line);
    }
    data.in = in;
    return data.position();
}

// End of the run-length data: a 256-colour picture keeps its colour table
// after it.
size_t dataEnd(const PcxBytes& file, const PcxHeader& h) {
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

// Resolution in dots per metre, as FreeImage gives it for a PCX picture.
unsigned dotsPerMeter(uint16_t dotsPerInch) { return static_cast<unsigned>(static_cast<float>(dotsPerInch) / 0.0254f + 0.5f); }

// How a decoded scan line (all its planes) becomes the bitmap's line y
// (counted from the top). The bitmap starts zeroed.
std::function<void(uint32_t, const uint8_t*)> lineWriter(FIBITMAP* dib, const PcxHeader& h, const PcxLayout& layout) {
    const unsigned pitch = FreeImage_GetPitch(dib);
    const auto lineOf = [dib, &h](uint32_t y) { return FreeImage_GetScanLine(dib, static_cast<int>(h.height - 1 - y)); };
    const size_t lineBytes = static_cast<size_t>(pcxScanLineBytes(h));
    if (h.planes == 1 && (h.bitsPerPixel == 1 || h.bitsPerPixel == 8)) {
        // The line as it is, as far as the bitmap's line (with its padding)
        // holds it: what FreeImage's reader does.
        const size_t copy = std::min<size_t>(pitch, lineBytes);
        return [=](uint32_t y, const uint8_t* row) { std::memcpy(lineOf(y), row, copy); };
    }
    if (layout.colours == PcxColours::Direct) {
        const unsigned columns = std::min<unsigned>(h.width, h.bytesPerLine);
        const unsigned planes = h.planes, stride = h.bytesPerLine, step = layout.bitmapBpp / 8;
        return [=](uint32_t y, const uint8_t* row) {
            BYTE* out = lineOf(y);
            const uint8_t *red = row, *green = row + stride, *blue = row + 2 * stride;
            for (unsigned x = 0; x < columns; ++x, out += step) {
                out[FI_RGBA_RED] = red[x];
                out[FI_RGBA_GREEN] = green[x];
                out[FI_RGBA_BLUE] = blue[x];
            }
            if (planes == 4) {
                BYTE* alpha = lineOf(y) + FI_RGBA_ALPHA;
                for (unsigned x = 0; x < columns; ++x, alpha += step) *alpha = row[3 * stride + x];
            }
        };
    }
    if (h.bitsPerPixel == 1) return [=, &h](uint32_t y, const uint8_t* row) { gatherBitPlanes(row, h, lineOf(y)); };
    const unsigned bits = h.bitsPerPixel, mask = (1u << bits) - 1, bpp = layout.bitmapBpp;
    return [=, &h](uint32_t y, const uint8_t* row) {
        BYTE* line = lineOf(y);
        for (unsigned x = 0; x < h.width; ++x) {
            const unsigned bit = x * bits;
            if (bit / 8 >= h.bytesPerLine) break;  // lines shorter than the width end in zeros
            const unsigned shift = 8 - bits - bit % 8;
            unsigned index = 0;
            for (unsigned p = 0; p < h.planes; ++p)
                index |= ((row[p * h.bytesPerLine + bit / 8] >> shift) & mask) << (p * bits);
            setIndex(line, bpp, x, index);
        }
    };
}

}  // namespace

const PcxLayout* pcxLayoutOf(uint8_t bitsPerPixel, uint8_t planes) {
    for (const PcxLayout& l : kLayouts)
        if (l.bitsPerPixel == bitsPerPixel && l.planes == planes) return &l;
    return nullptr;
}

PcxDecoded decodePcx(std::string_view file, const PcxHeader& h, const PcxRowsFinished& finished) {
    PcxBytes bytes = PcxBytes::inMemory(file);
    return decodePcx(bytes, h, finished);
}

PcxDecoded decodePcx(PcxBytes& file, const PcxHeader& h, const PcxRowsFinished& finished) {
    PcxDecoded decoded;
    const PcxLayout* layout = pcxLayoutOf(h.bitsPerPixel, h.planes);
    if (!layout || h.width == 0 || h.height == 0) return decoded;
    Bitmap bitmap(FreeImage_Allocate(static_cast<int>(h.width), static_cast<int>(h.height),
                                     static_cast<int>(layout->bitmapBpp), FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK,
                                     FI_RGBA_BLUE_MASK));
    if (!bitmap) return decoded;
    std::vector<uint8_t> row(static_cast<size_t>(pcxScanLineBytes(h)));
    const size_t end = dataEnd(file, h);
    std::function<void(uint32_t, const uint8_t*)> write = lineWriter(bitmap.get(), h, *layout);
    const bool told = finished && layout->colours == PcxColours::Direct;
    if (told) {
        // Told in blocks of rows: each telling wakes the reader.
        constexpr uint32_t kRowsTold = 64;
        write = [&, line = std::move(write)](uint32_t y, const uint8_t* data) {
            line(y, data);
            if ((y + 1) % kRowsTold == 0 || y + 1 == h.height) finished(bitmap.get(), y + 1);
        };
    }
    const size_t dataEnds = decodeLines(file, h, end, row, write);
    if (dataEnds == std::string_view::npos) {
        if (told) finished(nullptr, 0);
        decoded.status = PcxDecodeStatus::Truncated;
        return decoded;
    }
    decoded.status = PcxDecodeStatus::Decoded;
    decoded.dataEnds = dataEnds;

    const std::vector<Rgb> colours = coloursOf(file, h, *layout, dataEnds);
    if (RGBQUAD* palette = FreeImage_GetPalette(bitmap.get())) {
        for (size_t i = 0; i < colours.size() && i < FreeImage_GetColorsUsed(bitmap.get()); ++i)
            palette[i] = RGBQUAD{colours[i].b, colours[i].g, colours[i].r, 0};
    }
    FreeImage_SetDotsPerMeterX(bitmap.get(), dotsPerMeter(h.dotsPerInchX));
    FreeImage_SetDotsPerMeterY(bitmap.get(), dotsPerMeter(h.dotsPerInchY));
    decoded.bitmap = std::move(bitmap);
    return decoded;
}

}  // namespace pixalto
