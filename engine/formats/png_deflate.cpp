#include "engine/formats/png_deflate.h"

#include <libdeflate.h>
#include <zlib.h>

#include <array>
#include <memory>
#include <new>
#include <vector>

namespace pixalto {

namespace {

// The two compressors are compared on a few slices spread over the rows,
// each at least zlib's window; rows no larger than the slices together are
// compressed both ways in full. The sample costs a few percent of a large
// picture's compression.
constexpr size_t kSliceBytes = size_t{32} << 10;
constexpr size_t kSlices = 4;
constexpr size_t kCompareWholeUpTo = kSlices * kSliceBytes;
// Below this both compressors spend most of their time preparing their
// tables, not compressing: zlib alone, as FreeImage's writer does.
constexpr size_t kZlibAloneBelow = size_t{16} << 10;
constexpr size_t kZlibOutBytes = size_t{64} << 10;

// libdeflate's level for a zlib level: at the fastest level libdeflate's
// first level falls behind zlib's on unfiltered rows by up to 5%, its second
// does not. Its levels above 9 (near-optimal parsing) take minutes for a
// large noisy picture.
int libdeflateLevel(int zlibLevel, DeflateStrategy strategy) {
    if (zlibLevel == 1 && strategy == DeflateStrategy::Default) return 2;
    return zlibLevel;
}

struct FreeCompressor {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

// One compressor per level and thread, kept for the thread's next files.
libdeflate_compressor* libdeflateFor(int level) {
    thread_local std::array<std::unique_ptr<libdeflate_compressor, FreeCompressor>, 13> compressors;
    if (level < 1 || level > 12) return nullptr;
    auto& slot = compressors[static_cast<size_t>(level)];
    if (!slot) slot.reset(libdeflate_alloc_compressor(level));
    return slot.get();
}

// A zlib stream per level and strategy and thread, reset for each use.
class ZlibStream {
public:
    ZlibStream(int level, int strategy) {
        ok_ = deflateInit2(&stream_, level, Z_DEFLATED, 15, 8, strategy) == Z_OK;
    }
    ~ZlibStream() {
        if (ok_) deflateEnd(&stream_);
    }
    ZlibStream(const ZlibStream&) = delete;
    ZlibStream& operator=(const ZlibStream&) = delete;

    // The stream of data in pieces to out (or only counted without out);
    // its size, 0 on failure.
    size_t compress(const uint8_t* data, size_t n, const DeflateSink* out) {
        if (!ok_ || deflateReset(&stream_) != Z_OK) return 0;
        uint8_t buffer[kZlibOutBytes];
        stream_.next_in = const_cast<Bytef*>(data);
        size_t total = 0;
        int result = Z_OK;
        do {
            // avail_in is 32 bits wide: feed large rows in parts.
            if (stream_.avail_in == 0 && n > 0) {
                const size_t take = std::min<size_t>(n, 1u << 30);
                stream_.avail_in = static_cast<uInt>(take);
                n -= take;
            }
            stream_.next_out = buffer;
            stream_.avail_out = sizeof buffer;
            result = deflate(&stream_, n == 0 ? Z_FINISH : Z_NO_FLUSH);
            if (result == Z_STREAM_ERROR) return 0;
            const size_t made = sizeof buffer - stream_.avail_out;
            total += made;
            if (out && made) (*out)(buffer, made);
        } while (result != Z_STREAM_END);
        return total;
    }

private:
    z_stream stream_{};
    bool ok_ = false;
};

ZlibStream* zlibFor(int level, DeflateStrategy strategy) {
    thread_local std::array<std::unique_ptr<ZlibStream>, 20> streams;
    if (level < 1 || level > 9) return nullptr;
    const bool filtered = strategy == DeflateStrategy::Filtered;
    auto& slot = streams[static_cast<size_t>(level) * 2 + (filtered ? 1 : 0)];
    if (!slot) slot = std::make_unique<ZlibStream>(level, filtered ? Z_FILTERED : Z_DEFAULT_STRATEGY);
    return slot.get();
}

// libdeflate's stream of data, in a buffer of its own; empty on failure.
std::vector<uint8_t> libdeflateStream(libdeflate_compressor* compressor, const uint8_t* data, size_t n) {
    std::vector<uint8_t> packed;
    try {
        packed.resize(libdeflate_zlib_compress_bound(compressor, n));
    } catch (const std::bad_alloc&) {
        return {};
    }
    packed.resize(libdeflate_zlib_compress(compressor, data, n, packed.data(), packed.size()));
    return packed;
}

// Whether libdeflate is no larger than zlib on slices spread over the rows.
bool libdeflateWinsSample(libdeflate_compressor* compressor, ZlibStream& zlib, const uint8_t* data, size_t n) {
    std::vector<uint8_t> packed(libdeflate_zlib_compress_bound(compressor, kSliceBytes));
    size_t fast = 0, reference = 0;
    const size_t stride = (n - kSliceBytes) / (kSlices - 1);
    for (size_t k = 0; k < kSlices; ++k) {
        const uint8_t* slice = data + k * stride;
        fast += libdeflate_zlib_compress(compressor, slice, kSliceBytes, packed.data(), packed.size());
        reference += zlib.compress(slice, kSliceBytes, nullptr);
    }
    return fast != 0 && fast <= reference;
}

}  // namespace

bool deflatePngData(const uint8_t* data, size_t n, int zlibLevel, DeflateStrategy strategy, const DeflateSink& out) {
    libdeflate_compressor* compressor = libdeflateFor(libdeflateLevel(zlibLevel, strategy));
    ZlibStream* zlib = zlibFor(zlibLevel, strategy);
    if (!compressor || !zlib) return false;
    if (n < kZlibAloneBelow) return zlib->compress(data, n, &out) != 0;
    if (n <= kCompareWholeUpTo) {
        const std::vector<uint8_t> fast = libdeflateStream(compressor, data, n);
        std::vector<uint8_t> reference;
        const DeflateSink keep = [&](const uint8_t* bytes, size_t size) {
            reference.insert(reference.end(), bytes, bytes + size);
        };
        if (zlib->compress(data, n, &keep) == 0) return false;
        const std::vector<uint8_t>& smaller = !fast.empty() && fast.size() <= reference.size() ? fast : reference;
        out(smaller.data(), smaller.size());
        return true;
    }
    if (libdeflateWinsSample(compressor, *zlib, data, n)) {
        const std::vector<uint8_t> fast = libdeflateStream(compressor, data, n);
        if (fast.empty()) return false;
        out(fast.data(), fast.size());
        return true;
    }
    return zlib->compress(data, n, &out) != 0;
}

}  // namespace pixalto
