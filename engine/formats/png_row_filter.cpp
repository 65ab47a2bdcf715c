#include "engine/formats/png_row_filter.h"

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

void PngRowFilter::filter(const uint8_t* row, const uint8_t* above, size_t length, size_t pixelBytes, bool adaptive,
                          uint8_t* out) {
    if (!adaptive || length > capacity_) {
        out[0] = 0;
        std::memcpy(out + 1, row, length);
        return;
    }
    if (!above) above = zeros_;
    uint8_t* candidate[4];
    for (int k = 0; k < 4; ++k) candidate[k] = candidates_ + static_cast<size_t>(k) * capacity_;
    const size_t sums[4] = {subRow(row, length, pixelBytes, candidate[0]), upRow(row, above, length, candidate[1]),
                            averageRow(row, above, length, pixelBytes, candidate[2]),
                            paethRow(row, above, length, pixelBytes, candidate[3])};
    const uint8_t* best = row;
    uint8_t bestType = 0;
    size_t bestSum = magnitudes(row, length);
    for (uint8_t k = 0; k < 4; ++k)
        if (sums[k] < bestSum) {
            bestSum = sums[k];
            best = candidate[k];
            bestType = static_cast<uint8_t>(k + 1);
        }
    out[0] = bestType;
    std::memcpy(out + 1, best, length);
}

}  // namespace pixalto
