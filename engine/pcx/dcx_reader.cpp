#include "engine/pcx/dcx_reader.h"

#include <algorithm>

namespace pixalto {

namespace {

constexpr size_t kEntrySize = 4;

uint32_t entryAt(std::string_view file, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < kEntrySize; ++i) v |= uint32_t{static_cast<uint8_t>(file[at + i])} << (8 * i);
    return v;
}

}  // namespace

bool isDcx(std::string_view file) { return file.size() >= kEntrySize && entryAt(file, 0) == kDcxMagic; }

// A table that the file's end cuts off keeps the offsets it holds.
std::vector<uint32_t> dcxPageOffsets(std::string_view file) {
    std::vector<uint32_t> offsets;
    if (!isDcx(file)) return offsets;
    for (size_t at = kEntrySize; offsets.size() < kDcxMaxPages && at + kEntrySize <= file.size(); at += kEntrySize) {
        const uint32_t offset = entryAt(file, at);
        if (offset == 0) break;
        offsets.push_back(offset);
    }
    return offsets;
}

DcxPageSpan dcxPageSpan(const std::vector<uint32_t>& offsets, size_t fileSize, size_t page) {
    if (page >= offsets.size()) return {};
    const size_t tableEnd = kEntrySize * (offsets.size() + 2);  // the number, the offsets, the zero
    const size_t start = offsets[page];
    if (start < tableEnd || start >= fileSize) return {};
    size_t end = fileSize;
    for (const uint32_t other : offsets)
        if (other > start) end = std::min<size_t>(end, other);
    return {start, end - start};
}

std::string_view dcxPageBytes(std::string_view file, size_t page) {
    const DcxPageSpan span = dcxPageSpan(dcxPageOffsets(file), file.size(), page);
    return span.length == 0 ? std::string_view() : file.substr(span.start, span.length);
}

Bitmap loadDcxPage(std::string_view file, size_t page, PcxFault* fault) {
    const std::string_view bytes = dcxPageBytes(file, page);
    if (bytes.empty()) {
        if (fault) *fault = PcxFault::Unreadable;
        return {};
    }
    return loadPcxFromMemory(bytes, fault);
}

}  // namespace pixalto
