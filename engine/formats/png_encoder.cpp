#include "engine/formats/png_encoder.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "engine/formats/png_deflate.h"
#include "engine/formats/png_row_filter.h"
#include "platform/interrupts.h"

namespace pixalto {

namespace {

constexpr size_t kIdatBytes = size_t{1} << 20;  // the data of one IDAT chunk at most
constexpr size_t kStoredBlock = 65535;          // the data of one stored deflate block at most

void putBigEndian(uint8_t* at, uint32_t value) {
    at[0] = static_cast<uint8_t>(value >> 24);
    at[1] = static_cast<uint8_t>(value >> 16);
    at[2] = static_cast<uint8_t>(value >> 8);
    at[3] = static_cast<uint8_t>(value);
}

class ChunkWriter {
public:
    explicit ChunkWriter(std::FILE* file) : file_(file) {}
    bool ok() const { return ok_; }

    void raw(const void* data, size_t n) {
        if (ok_ && (interrupted() || std::fwrite(data, 1, n, file_) != n)) ok_ = false;
    }
    void chunk(const char* type, const uint8_t* data, size_t n) {
        uint8_t head[8];
        putBigEndian(head, static_cast<uint32_t>(n));
        std::memcpy(head + 4, type, 4);
        uint32_t crc = libdeflate_crc32(0, head + 4, 4);
        if (n) crc = libdeflate_crc32(crc, data, n);
        uint8_t tail[4];
        putBigEndian(tail, crc);
        raw(head, 8);
        if (n) raw(data, n);
        raw(tail, 4);
    }

    // The zlib stream, cut into IDAT chunks.
    void data(const uint8_t* bytes, size_t n) {
        while (n && ok_) {
            if (pending_.empty() && n >= kIdatBytes) {
                chunk("IDAT", bytes, kIdatBytes);
                bytes += kIdatBytes;
                n -= kIdatBytes;
                continue;
            }
            const size_t take = std::min(n, kIdatBytes - pending_.size());
            pending_.insert(pending_.end(), bytes, bytes + take);
            bytes += take;
            n -= take;
            if (pending_.size() == kIdatBytes) flushData();
        }
    }
    void flushData() {
        if (!pending_.empty()) chunk("IDAT", pending_.data(), pending_.size());
        pending_.clear();
    }

private:
    std::FILE* file_;
    bool ok_ = true;
    std::vector<uint8_t> pending_;
};

// Where the filtered rows go.
class RowSink {
public:
    virtual ~RowSink() = default;
    virtual uint8_t* room(size_t n) = 0;  // space for the next filtered row
    virtual void commit(size_t n) = 0;
};

// The whole filtered picture in memory, then compressed in one piece.
class CompressedSink final : public RowSink {
public:
    explicit CompressedSink(size_t total) : data_(new (std::nothrow) uint8_t[total]) {}
    bool ok() const { return data_ != nullptr; }
    uint8_t* room(size_t) override { return data_.get() + used_; }
    void commit(size_t n) override { used_ += n; }

    bool finish(int zlibLevel, DeflateStrategy strategy, ChunkWriter& out) {
        return deflatePngData(data_.get(), used_, zlibLevel, strategy,
                              [&](const uint8_t* bytes, size_t n) { out.data(bytes, n); });
    }

private:
    std::unique_ptr<uint8_t[]> data_;
    size_t used_ = 0;
};

// Stored deflate blocks, written as the rows come.
class StoredSink final : public RowSink {
public:
    StoredSink(ChunkWriter& out, size_t rowBytes) : out_(out) {
        row_.resize(rowBytes + 1);
        block_.reserve(kStoredBlock);
        const uint8_t zlibHead[2] = {0x78, 0x01};
        out_.data(zlibHead, 2);
    }
    uint8_t* room(size_t) override { return row_.data(); }
    void commit(size_t n) override {
        adler_ = libdeflate_adler32(adler_, row_.data(), n);
        const uint8_t* bytes = row_.data();
        while (n) {
            const size_t take = std::min(n, kStoredBlock - block_.size());
            block_.insert(block_.end(), bytes, bytes + take);
            bytes += take;
            n -= take;
            if (block_.size() == kStoredBlock) emit(false);
        }
    }
    void finish() {
        emit(true);
        uint8_t tail[4];
        putBigEndian(tail, adler_);
        out_.data(tail, 4);
    }

private:
    void emit(bool last) {
        const auto n = static_cast<uint16_t>(block_.size());
        const uint8_t head[5] = {static_cast<uint8_t>(last ? 1 : 0), static_cast<uint8_t>(n & 0xFF),
                                 static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(~n & 0xFF),
                                 static_cast<uint8_t>((~n >> 8) & 0xFF)};
        out_.data(head, 5);
        out_.data(block_.data(), block_.size());
        block_.clear();
    }

    ChunkWriter& out_;
    std::vector<uint8_t> row_;
    std::vector<uint8_t> block_;
    uint32_t adler_ = 1;
};

struct Pass {
    uint32_t x0, y0, dx, dy;
};
constexpr Pass kWhole[1] = {{0, 0, 1, 1}};
constexpr Pass kAdam7[7] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                            {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

uint32_t passExtent(uint32_t size, uint32_t start, uint32_t step) {
    return size > start ? (size - start + step - 1) / step : 0;
}

unsigned pixelBits(const PngLayout& layout) {
    const unsigned samples = layout.color == PngColor::Rgb ? 3 : layout.color == PngColor::Rgba ? 4 : 1;
    return samples * layout.sampleBits;
}

size_t rowBytesFor(uint64_t width, unsigned bits) { return static_cast<size_t>((width * bits + 7) / 8); }

// The pixels x0, x0 + dx, ... of a whole row, packed as a row of their own.
void pickPixels(const uint8_t* row, uint32_t count, uint32_t x0, uint32_t dx, unsigned bits, uint8_t* out) {
    if (bits >= 8) {
        const size_t bytes = bits / 8;
        for (uint32_t k = 0; k < count; ++k) std::memcpy(out + k * bytes, row + (x0 + size_t{k} * dx) * bytes, bytes);
        return;
    }
    std::memset(out, 0, rowBytesFor(count, bits));
    const unsigned mask = (1u << bits) - 1;
    for (uint32_t k = 0; k < count; ++k) {
        const size_t from = (x0 + size_t{k} * dx) * bits;
        const unsigned value = (row[from / 8] >> (8 - bits - from % 8)) & mask;
        const size_t to = size_t{k} * bits;
        out[to / 8] |= static_cast<uint8_t>(value << (8 - bits - to % 8));
    }
}

void writeHeader(const PngLayout& layout, ChunkWriter& out) {
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    out.raw(signature, 8);
    uint8_t ihdr[13];
    putBigEndian(ihdr, layout.width);
    putBigEndian(ihdr + 4, layout.height);
    ihdr[8] = layout.sampleBits;
    ihdr[9] = static_cast<uint8_t>(layout.color);
    ihdr[10] = 0;  // deflate
    ihdr[11] = 0;  // adaptive filtering
    ihdr[12] = layout.interlaced ? 1 : 0;
    out.chunk("IHDR", ihdr, sizeof ihdr);
    if (layout.color == PngColor::Palette) out.chunk("PLTE", layout.palette.data(), layout.palette.size());
    if (layout.dotsPerMeterX > 0 && layout.dotsPerMeterY > 0) {
        uint8_t phys[9];
        putBigEndian(phys, layout.dotsPerMeterX);
        putBigEndian(phys + 4, layout.dotsPerMeterY);
        phys[8] = 1;  // metres
        out.chunk("pHYs", phys, sizeof phys);
    }
}

// Filters every row of every pass into the sink.
void filterRows(const PngLayout& layout, const PngRowSource& rows, unsigned filters, RowSink& sink) {
    const unsigned bits = pixelBits(layout);
    const size_t full = rowBytesFor(layout.width, bits);
    const size_t pixelBytes = bits >= 8 ? bits / 8 : 1;
    std::vector<uint8_t> source(full), picked(full), above(full);
    PngRowFilter filter(full);
    const Pass* passes = layout.interlaced ? kAdam7 : kWhole;
    const int passCount = layout.interlaced ? 7 : 1;
    for (int p = 0; p < passCount; ++p) {
        const Pass& pass = passes[p];
        const uint32_t count = passExtent(layout.width, pass.x0, pass.dx);
        if (count == 0) continue;
        const size_t bytes = rowBytesFor(count, bits);
        bool first = true;
        for (uint32_t y = pass.y0; y < layout.height; y += pass.dy) {
            rows(y, source.data());
            const uint8_t* row = source.data();
            if (layout.interlaced) {
                pickPixels(source.data(), count, pass.x0, pass.dx, bits, picked.data());
                row = picked.data();
            }
            filter.filter(row, first ? nullptr : above.data(), bytes, pixelBytes, filters, sink.room(bytes + 1));
            sink.commit(bytes + 1);
            std::memcpy(above.data(), row, bytes);
            first = false;
        }
    }
}

size_t filteredBytes(const PngLayout& layout) {
    const unsigned bits = pixelBits(layout);
    const Pass* passes = layout.interlaced ? kAdam7 : kWhole;
    size_t total = 0;
    for (int p = 0; p < (layout.interlaced ? 7 : 1); ++p) {
        const uint32_t count = passExtent(layout.width, passes[p].x0, passes[p].dx);
        const uint32_t lines = passExtent(layout.height, passes[p].y0, passes[p].dy);
        if (count && lines) total += lines * (rowBytesFor(count, bits) + 1);
    }
    return total;
}

}  // namespace

size_t pngRowBytes(const PngLayout& layout) { return rowBytesFor(layout.width, pixelBits(layout)); }

unsigned pngRowFilters(const PngLayout& layout) {
    if (layout.color == PngColor::Palette || layout.sampleBits < 8) return kPngFilterNone;
    if (pixelBits(layout) >= 16) return kPngFilterNone | kPngFilterSub | kPngFilterPaeth;
    return kPngAllFilters;
}

bool pngRowsFiltered(const PngLayout& layout) { return pngRowFilters(layout) != kPngFilterNone; }

bool writePngFile(const PngLayout& layout, const PngRowSource& rows, int zlibLevel, std::FILE* file) {
    if (layout.width == 0 || layout.height == 0 || layout.width > 0x7FFFFFFF || layout.height > 0x7FFFFFFF)
        return false;
    ChunkWriter out(file);
    writeHeader(layout, out);
    if (zlibLevel <= 0) {
        StoredSink sink(out, pngRowBytes(layout));
        filterRows(layout, rows, kPngFilterNone, sink);
        sink.finish();
    } else {
        CompressedSink sink(filteredBytes(layout));
        if (!sink.ok()) return false;
        filterRows(layout, rows, pngRowFilters(layout), sink);
        // FreeImage's writer compresses pixels of 16 bits and more with zlib's
        // filtered strategy.
        const DeflateStrategy strategy = pixelBits(layout) >= 16 ? DeflateStrategy::Filtered : DeflateStrategy::Default;
        if (!sink.finish(std::min(zlibLevel, 9), strategy, out)) return false;
    }
    out.flushData();
    out.chunk("IEND", nullptr, 0);
    return out.ok();
}

}  // namespace pixalto
