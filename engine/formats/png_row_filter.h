#pragma once
// The filter of one PNG row: each byte as its difference to a predictor from
// its left, upper and upper-left neighbours, the predictor chosen per row.
#include <cstddef>
#include <cstdint>

namespace pixalto {

// The five filter types of a PNG row as bits of a set.
constexpr unsigned kPngFilterNone = 1u << 0;
constexpr unsigned kPngFilterSub = 1u << 1;
constexpr unsigned kPngFilterUp = 1u << 2;
constexpr unsigned kPngFilterAverage = 1u << 3;
constexpr unsigned kPngFilterPaeth = 1u << 4;
constexpr unsigned kPngAllFilters = 0x1F;

// Scratch room for filtering rows of up to rowBytes bytes.
class PngRowFilter {
public:
    explicit PngRowFilter(size_t rowBytes);
    ~PngRowFilter();
    PngRowFilter(const PngRowFilter&) = delete;
    PngRowFilter& operator=(const PngRowFilter&) = delete;

    // Writes the filter type and the filtered row (1 + length bytes) to out.
    // above is the row before in the same pass, or nullptr for a pass's first
    // row; pixelBytes the bytes of one pixel (1 below 8 bits). Of the filters
    // in the set (bit k for filter type k, kPngFilterNone... below), the one
    // whose output has the least sum of magnitudes, the first of equals in
    // the order None, Sub, Up, Average, Paeth.
    void filter(const uint8_t* row, const uint8_t* above, size_t length, size_t pixelBytes, unsigned filters,
                uint8_t* out);

private:
    size_t capacity_;
    uint8_t* zeros_;       // the row above a pass's first row
    uint8_t* candidates_;  // four rows: Sub, Up, Average, Paeth
};

}  // namespace pixalto
