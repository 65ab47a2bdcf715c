#pragma once
// PNG files from rows of pixels in PNG's own byte order, compressed in one
// piece (png_deflate.h: libdeflate where it is as good as zlib), or stored
// without compression row by row. The chunks and the row filters are written
// here because the packaged PNG libraries (libpng, libspng) compress only
// through zlib, whose deflate is most of a compressed PNG's time; libdeflate
// gives the same sizes in about half of it but has no PNG layer of its own.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

namespace pixalto {

enum class PngColor : uint8_t { Grey = 0, Rgb = 2, Palette = 3, Rgba = 6 };

struct PngLayout {
    uint32_t width = 0;
    uint32_t height = 0;
    uint8_t sampleBits = 8;  // 1, 4, 8 or 16
    PngColor color = PngColor::Rgb;
    std::vector<uint8_t> palette = {};  // red, green and blue of each entry
    uint32_t dotsPerMeterX = 0;         // both above 0: a pHYs chunk
    uint32_t dotsPerMeterY = 0;
    bool interlaced = false;  // Adam7
};

// The bytes of one row of the layout.
size_t pngRowBytes(const PngLayout& layout);

// Fills row (pngRowBytes bytes) with the picture's row y, the top row 0.
using PngRowSource = std::function<void(uint32_t y, uint8_t* row)>;

// The row filters tried for compressed rows of the layout (a set of
// png_row_filter.h's bits): the choice of the FreeImage writer this one
// stands for, so that files keep their sizes. Palettes and samples below 8
// bits are not filtered (libpng's rule); pixels of 16 bits and more try
// None, Sub and Paeth only, grey pixels of 8 bits all five.
unsigned pngRowFilters(const PngLayout& layout);

// Whether compressed rows of the layout are filtered at all.
bool pngRowsFiltered(const PngLayout& layout);

// zlibLevel 0 (stored blocks, written row by row) or zlib's 1 (fastest) to 9
// (best). False when a write fails, memory runs out or the run is
// interrupted.
bool writePngFile(const PngLayout& layout, const PngRowSource& rows, int zlibLevel, std::FILE* file);

}  // namespace pixalto
