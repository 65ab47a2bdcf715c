#include "engine/pcx/pcx_header.h"

#include <algorithm>

#include "engine/pcx/pcx_layouts.h"

namespace pixalto {

namespace {

uint16_t word(std::string_view b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8));
}

bool knownVersion(uint8_t v) { return v == 0 || v == 2 || v == 3 || v == 4 || v == 5; }

// The most bytes the data after the header can decode to: a two-byte run
// gives at most 63 bytes, a single literal byte gives one; plain data gives
// itself.
uint64_t mostDecodableBytes(uint64_t dataBytes, bool runLength) {
    return runLength ? dataBytes / 2 * 63 + dataBytes % 2 : dataBytes;
}

// Pixels from the window's first to its last corner, 0 when reversed. The
// corners are unsigned numbers; a window reversed that way is read again as
// signed, for writers that put a picture at a negative position (netpbm's
// -xpos and -ypos).
uint32_t windowSize(uint16_t first, uint16_t last) {
    if (last >= first) return uint32_t{last} - first + 1;
    const int span = static_cast<int16_t>(last) - static_cast<int16_t>(first);
    return span >= 0 ? static_cast<uint32_t>(span) + 1 : 0;
}

}  // namespace

PcxHeaderCheck checkPcxHeader(std::string_view file, PcxHeader& out) {
    return checkPcxHeader(file.substr(0, kPcxHeaderSize), file.size(), out);
}

PcxHeaderCheck checkPcxHeader(std::string_view head, uint64_t fileSize, PcxHeader& out) {
    constexpr PcxHeaderCheck kNotPcx = PcxHeaderCheck::NotPcx;
    if (head.size() < kPcxHeaderSize || fileSize < kPcxHeaderSize) return kNotPcx;
    const auto byte = [&](size_t at) { return static_cast<uint8_t>(head[at]); };
    if (byte(0) != 10 || !knownVersion(byte(1)) || byte(2) > 1) return kNotPcx;

    PcxHeader h;
    h.version = byte(1);
    h.runLength = byte(2) == 1;
    h.bitsPerPixel = byte(3);
    h.planes = byte(65);
    h.bytesPerLine = word(head, 66);
    h.paletteInfo = word(head, 68);
    h.dotsPerInchX = word(head, 12);
    h.dotsPerInchY = word(head, 14);
    if (!pcxLayoutOf(h.bitsPerPixel, h.planes)) return kNotPcx;

    const uint16_t xMin = word(head, 4), yMin = word(head, 6), xMax = word(head, 8), yMax = word(head, 10);
    h.signedWindow = xMax < xMin || yMax < yMin;
    h.width = windowSize(xMin, xMax);
    h.height = windowSize(yMin, yMax);
    if (h.width == 0 || h.height == 0) return kNotPcx;
    if (uint64_t{h.width} * h.height > kPcxMaxPixels) return kNotPcx;
    if (h.bytesPerLine == 0) return kNotPcx;

    for (size_t i = 0; i < h.palette.size(); ++i) h.palette[i] = byte(16 + i);
    out = h;
    // Lines shorter than the width still claim the width.
    const uint64_t lineBytes = std::max<uint64_t>(h.bytesPerLine, (uint64_t{h.width} * h.bitsPerPixel + 7) / 8);
    const uint64_t claimed = lineBytes * h.planes * h.height;
    if (claimed > mostDecodableBytes(fileSize - kPcxHeaderSize, h.runLength))
        return PcxHeaderCheck::DataShort;
    return PcxHeaderCheck::Valid;
}

bool pcxLinesCoverWidth(const PcxHeader& h) {
    return uint64_t{h.bytesPerLine} * 8 >= uint64_t{h.width} * h.bitsPerPixel;
}

}  // namespace pixalto
