#pragma once
// The zlib stream of a PNG's filtered rows. libdeflate compresses about twice
// as fast as zlib for the same size on most pictures, but it has no filtered
// strategy (zlib's Z_FILTERED, which FreeImage's PNG writer uses for pixels of
// 16 bits and more), and on noisy pictures that strategy is up to 3% smaller.
// So the two are compared on a sample of the rows, and the whole stream comes
// from the one whose sample is smaller: never larger than FreeImage's file
// where the sample tells, and libdeflate's speed where it is as good. Tiny
// pictures go to zlib alone.
#include <cstddef>
#include <cstdint>
#include <functional>

namespace pixalto {

// Receives the compressed stream in pieces.
using DeflateSink = std::function<void(const uint8_t* bytes, size_t n)>;

enum class DeflateStrategy : uint8_t { Default, Filtered };

// Compresses data at zlib's level 1 to 9 into one zlib stream. False when
// memory runs out or a library fails.
bool deflatePngData(const uint8_t* data, size_t n, int zlibLevel, DeflateStrategy strategy, const DeflateSink& out);

}  // namespace pixalto
