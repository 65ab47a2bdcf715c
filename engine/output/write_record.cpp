#include "engine/output/write_record.h"

#include <fcntl.h>
#include <libdeflate.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

namespace pixalto {

namespace {

// Rewritten places and parts ahead are a header's offsets and a directory:
// a writer that keeps more out of order is not followed.
constexpr size_t kMaxKeptBytes = 256 * 1024;

// Lays the part of each rewrite that falls in [at, at + size) over chunk,
// taking before or after.
void overlay(std::string& chunk, off64_t at, const std::string& part, off64_t partAt) {
    const off64_t from = std::max(at, partAt);
    const off64_t to = std::min<off64_t>(at + static_cast<off64_t>(chunk.size()), partAt + static_cast<off64_t>(part.size()));
    for (off64_t i = from; i < to; ++i) chunk[static_cast<size_t>(i - at)] = part[static_cast<size_t>(i - partAt)];
}

}  // namespace

void WriteRecord::wrote(int fd, off64_t at, const char* data, size_t size) {
    if (!complete_ || size == 0) return;
    used_ = true;
    if (at < 0) {
        complete_ = false;
        return;
    }
    const auto end = static_cast<off64_t>(length_);
    if (at < end) {
        const size_t inside = std::min<size_t>(size, static_cast<size_t>(end - at));
        rewrite(fd, at, data, inside);
        at += static_cast<off64_t>(inside);
        data += inside;
        size -= inside;
    }
    if (!complete_ || size == 0) return;
    if (at > end) keepAhead(at, data, size);
    else append(data, size);
}

void WriteRecord::rewrite(int fd, off64_t at, const char* data, size_t size) {
    keptBytes_ += 2 * size;
    Rewrite rewrite{at, std::string(size, '\0'), std::string(data, size)};
    if (keptBytes_ > kMaxKeptBytes || ::pread(fd, rewrite.before.data(), size, at) != static_cast<ssize_t>(size)) {
        complete_ = false;
        return;
    }
    rewrites_.push_back(std::move(rewrite));
}

void WriteRecord::keepAhead(off64_t at, const char* data, size_t size) {
    keptBytes_ += size;
    if (keptBytes_ > kMaxKeptBytes) {
        complete_ = false;
        return;
    }
    // One part for this write and the parts it meets, its own bytes on top.
    off64_t from = at, to = at + static_cast<off64_t>(size);
    auto first = ahead_.lower_bound(from);
    if (first != ahead_.begin() && std::prev(first)->first + static_cast<off64_t>(std::prev(first)->second.size()) >= from)
        --first;
    auto last = first;
    while (last != ahead_.end() && last->first <= to) {
        from = std::min(from, last->first);
        to = std::max(to, last->first + static_cast<off64_t>(last->second.size()));
        ++last;
    }
    std::string part(static_cast<size_t>(to - from), '\0');
    for (auto old = first; old != last; ++old) {
        part.replace(static_cast<size_t>(old->first - from), old->second.size(), old->second);
        keptBytes_ -= old->second.size();
    }
    part.replace(static_cast<size_t>(at - from), size, data, size);
    keptBytes_ += part.size() - size;
    ahead_.erase(first, last);
    ahead_.emplace(from, std::move(part));
}

void WriteRecord::append(const char* data, size_t size) {
    crc_ = libdeflate_crc32(crc_, data, size);
    length_ += size;
    // Parts ahead that these bytes reach are overwritten where they overlap,
    // and join the checksummed bytes once the file reaches their start.
    while (!ahead_.empty()) {
        auto part = ahead_.begin();
        const auto end = static_cast<off64_t>(length_);
        if (part->first > end) break;
        std::string bytes = std::move(part->second);
        const off64_t start = part->first;
        ahead_.erase(part);
        keptBytes_ -= bytes.size();
        const auto covered = static_cast<size_t>(end - start);
        if (covered >= bytes.size()) continue;
        crc_ = libdeflate_crc32(crc_, bytes.data() + covered, bytes.size() - covered);
        length_ += bytes.size() - covered;
    }
}

std::string WriteRecord::differenceIn(const std::string& path) const {
    // A part ahead that the file never reached left a hole of zeros.
    if (!complete() || !ahead_.empty()) return {};
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return "the written file cannot be read";
    constexpr size_t kChunk = 1 << 20;
    std::string chunk(kChunk, '\0'), expected;
    uint32_t crc = 0;
    uint64_t length = 0;
    std::string why;
    for (;;) {
        const ssize_t got = ::read(fd, chunk.data(), kChunk);
        if (got < 0) {
            why = "the written file cannot be read";
            break;
        }
        if (got == 0) break;
        chunk.resize(static_cast<size_t>(got));
        const auto at = static_cast<off64_t>(length);
        // The rewritten places must hold their last bytes; beneath them the
        // bytes first written give the checksum back.
        expected = chunk;
        for (const Rewrite& rewrite : rewrites_) overlay(expected, at, rewrite.after, rewrite.at);
        if (expected != chunk) {
            why = "a rewritten part of the file differs from the bytes written";
            break;
        }
        for (auto rewrite = rewrites_.rbegin(); rewrite != rewrites_.rend(); ++rewrite)
            overlay(chunk, at, rewrite->before, rewrite->at);
        crc = libdeflate_crc32(crc, chunk.data(), chunk.size());
        length += chunk.size();
        chunk.resize(kChunk);
    }
    ::close(fd);
    if (!why.empty()) return why;
    if (length != length_)
        return "the file holds " + std::to_string(length) + " bytes where " + std::to_string(length_) + " were written";
    if (crc != crc_) return "the file on disk differs from the bytes written";
    return {};
}

}  // namespace pixalto
