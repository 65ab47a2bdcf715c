#include "engine/pcx/pcx_bytes.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace pixalto {

namespace {

// Large enough that a block's read costs little beside its decoding, small
// enough to stay in the processor's cache while it is decoded.
constexpr size_t kBlockBytes = size_t{1} << 18;

// Up to `length` bytes of the file at `offset` into `into`: fewer where the
// file ends or cannot be read on.
size_t readFileAt(int fd, uint64_t offset, char* into, size_t length) {
    size_t done = 0;
    while (done < length) {
        const ssize_t n = ::pread(fd, into + done, length - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    return done;
}

}  // namespace

PcxBytes PcxBytes::inMemory(std::string_view bytes) {
    PcxBytes b;
    b.memory_ = bytes;
    b.size_ = bytes.size();
    return b;
}

PcxBytes PcxBytes::inFile(int fd, uint64_t start, uint64_t length) {
    PcxBytes b;
    b.fd_ = fd;
    b.start_ = start;
    b.size_ = length;
    return b;
}

std::string_view PcxBytes::read(uint64_t at, size_t length, std::string& scratch) const {
    if (at >= size_) return {};
    const auto count = static_cast<size_t>(std::min<uint64_t>(length, size_ - at));
    if (fd_ < 0) return memory_.substr(static_cast<size_t>(at), count);
    scratch.resize(count);
    scratch.resize(readFileAt(fd_, start_ + at, scratch.data(), count));
    return scratch;
}

std::string_view PcxBytes::block(uint64_t at, uint64_t end) {
    end = std::min(end, size_);
    if (at >= end) return {};
    if (fd_ < 0) return memory_.substr(static_cast<size_t>(at), static_cast<size_t>(end - at));
    buffer_.resize(kBlockBytes);
    const auto want = static_cast<size_t>(std::min<uint64_t>(kBlockBytes, end - at));
    return {buffer_.data(), readFileAt(fd_, start_ + at, buffer_.data(), want)};
}

}  // namespace pixalto
