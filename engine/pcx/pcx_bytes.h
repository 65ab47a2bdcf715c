#pragma once
// The bytes of one PCX picture, as the decoder reads them: a span of memory,
// or a span of an open file read one block at a time. A large picture's file
// is never held whole: its blocks pass through one small buffer, which costs
// the decoding neither the file's size in memory nor the time to give that
// much new memory to the process.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pixalto {

class PcxBytes {
public:
    // The bytes where they lie; they must outlive the object.
    static PcxBytes inMemory(std::string_view bytes);
    // `length` bytes of the open file from `start`; the descriptor is not
    // taken and must outlive the object. A file cut short while it is read
    // simply ends early. A span no larger than a block is read at once.
    static PcxBytes inFile(int fd, uint64_t start, uint64_t length);

    PcxBytes(PcxBytes&&) = default;
    PcxBytes& operator=(PcxBytes&&) = default;
    PcxBytes(const PcxBytes&) = delete;  // its view may lie in its own buffer
    PcxBytes& operator=(const PcxBytes&) = delete;

    uint64_t size() const { return size_; }

    // Up to `length` bytes from `at`, fewer where the bytes end; a file's
    // are read into `scratch`.
    std::string_view read(uint64_t at, size_t length, std::string& scratch) const;

    // The bytes from `at` up to `end` (at most size()), or the next part
    // of them: one block of a file, all of a span in memory. Empty at the
    // end or when a file cannot be read on. The view lasts until the next
    // call.
    std::string_view block(uint64_t at, uint64_t end);

private:
    PcxBytes() = default;

    std::string_view memory_;
    int fd_ = -1;
    uint64_t start_ = 0;
    uint64_t size_ = 0;
    std::vector<char> buffer_;
};

}  // namespace pixalto
