#include "engine/pcx/pcx_bytes.h"

#include <algorithm>

#include "platform/files.h"

namespace pixalto {

namespace {

// Large enough that a block's read costs little beside its decoding, small
// enough to stay in the processor's cache while it is decoded.
constexpr size_t kBlockBytes = size_t{1} << 18;

}  // namespace

PcxBytes PcxBytes::inMemory(std::string_view bytes) {
    PcxBytes b;
    b.memory_ = bytes;
    b.size_ = bytes.size();
    return b;
}

PcxBytes PcxBytes::inFile(int fd, uint64_t start, uint64_t length) {
    PcxBytes b;
    if (length <= kBlockBytes) {
        // Read once: the header, the data and a colour table come from the
        // one read, and a file cut meanwhile is as long as what was read.
        b.buffer_.resize(static_cast<size_t>(length));
        b.buffer_.resize(readFileAt(fd, start, b.buffer_.data(), b.buffer_.size()));
        b.memory_ = {b.buffer_.data(), b.buffer_.size()};
        b.size_ = b.buffer_.size();
        return b;
    }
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
