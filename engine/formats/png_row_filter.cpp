#include "engine/formats/png_row_filter.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace pixalto {

namespace {

// The magnitude of a filtered byte read as a signed difference.
inline unsigned magnitude(uint8_t v) { return v < 128 ? v : 256u - v; }

size_t magnitudes(const uint8_t* bytes, size_t n) {
    size_t sum = 0;
    for (size_t i = 0; i < n; ++i) sum += magnitude(bytes[i]);
    return sum;
}

// The predictor closest to left + up - upLeft, without branches so that the
// loop below becomes vector code.
inline int paeth(int left, int up, int upLeft) {
    const int pa = std::abs(up - upLeft);
    const int pb = std::abs(left - upLeft);
    const int pc = std::abs(left + up - 2 * upLeft);
    const int notLeft = (pa > pb) | (pa > pc);
    const int upOverUpLeft = pb <= pc;
    const int other = upOverUpLeft ? up : upLeft;
    return notLeft ? other : left;
}

// Each filter writes its row and returns the sum of its magnitudes; bytes
// before the first pixel have left neighbours of 0.
size_t subRow(const uint8_t* row, size_t n, size_t bpp, uint8_t* out) {
    size_t sum = 0;
    for (size_t i = 0; i < bpp && i < n; ++i) sum += magnitude(out[i] = row[i]);
    for (size_t i = bpp; i < n; ++i) sum += magnitude(out[i] = static_cast<uint8_t>(row[i] - row[i - bpp]));
    return sum;
}
size_t upRow(const uint8_t* row, const uint8_t* above, size_t n, uint8_t* out) {
    size_t sum = 0;
    for (size_t i = 0; i < n; ++i) sum += magnitude(out[i] = static_cast<uint8_t>(row[i] - above[i]));
    return sum;
}
size_t averageRow(const uint8_t* row, const uint8_t* above, size_t n, size_t bpp, uint8_t* out) {
    size_t sum = 0;
    for (size_t i = 0; i < bpp && i < n; ++i) sum += magnitude(out[i] = static_cast<uint8_t>(row[i] - (above[i] >> 1)));
    for (size_t i = bpp; i < n; ++i)
        sum += magnitude(out[i] = static_cast<uint8_t>(row[i] - ((row[i - bpp] + above[i]) >> 1)));
    return sum;
}
size_t paethRow(const uint8_t* row, const uint8_t* above, size_t n, size_t bpp, uint8_t* out) {
    size_t sum = 0;
    for (size_t i = 0; i < bpp && i < n; ++i) sum += magnitude(out[i] = static_cast<uint8_t>(row[i] - above[i]));
    for (size_t i = bpp; i < n; ++i)
        sum += magnitude(out[i] = static_cast<uint8_t>(row[i] - paeth(row[i - bpp], above[i], above[i - bpp])));
    return sum;
}

}  // namespace

PngRowFilter::PngRowFilter(size_t rowBytes)
    : capacity_(rowBytes),
      zeros_(static_cast<uint8_t*>(std::calloc(rowBytes + 1, 1))),
      candidates_(static_cast<uint8_t*>(std::malloc(4 * rowBytes + 1))) {}

PngRowFilter::~PngRowFilter() {
    std::free(zeros_);
    std::free(candidates_);
}

void PngRowFilter::filter(const uint8_t* row, const uint8_t* above, size_t length, size_t pixelBytes,
                          unsigned filters, uint8_t* out) {
    if (filters == kPngFilterNone || (filters & kPngAllFilters) == 0 || length > capacity_) {
        out[0] = 0;
        std::memcpy(out + 1, row, length);
        return;
    }
    if (!above) above = zeros_;
    const uint8_t* best = nullptr;
    uint8_t bestType = 0;
    size_t bestSum = SIZE_MAX;
    const auto consider = [&](uint8_t type, const uint8_t* bytes, size_t sum) {
        if (sum < bestSum) {
            bestSum = sum;
            best = bytes;
            bestType = type;
        }
    };
    if (filters & kPngFilterNone) consider(0, row, magnitudes(row, length));
    uint8_t* candidate = candidates_;
    const auto next = [&]() {
        uint8_t* at = candidate;
        candidate += capacity_;
        return at;
    };
    if (filters & kPngFilterSub) {
        uint8_t* at = next();
        consider(1, at, subRow(row, length, pixelBytes, at));
    }
    if (filters & kPngFilterUp) {
        uint8_t* at = next();
        consider(2, at, upRow(row, above, length, at));
    }
    if (filters & kPngFilterAverage) {
        uint8_t* at = next();
        consider(3, at, averageRow(row, above, length, pixelBytes, at));
    }
    if (filters & kPngFilterPaeth) {
        uint8_t* at = next();
        consider(4, at, paethRow(row, above, length, pixelBytes, at));
    }
    out[0] = bestType;
    std::memcpy(out + 1, best, length);
}

}  // namespace pixalto
