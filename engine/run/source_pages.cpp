#include "engine/run/source_pages.h"

#include <algorithm>
#include <fstream>

#include "engine/pcx/dcx_reader.h"
#include "platform/files.h"

namespace pixalto {

namespace {

// The number, the page table and its ending zero.
constexpr size_t kTableBytes = 4 * (kDcxMaxPages + 2);
// A file or page past this is refused unread, as the PCX loader refuses such a file.
constexpr size_t kMaxPageBytes = size_t{1} << 30;

// Up to `length` bytes from `at`: fewer where the file ends.
std::string readAt(std::istream& in, size_t at, size_t length) {
    std::string bytes(length, '\0');
    in.clear();
    in.seekg(static_cast<std::streamoff>(at));
    in.read(bytes.data(), static_cast<std::streamsize>(length));
    bytes.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return bytes;
}

}  // namespace

int32_t dcxPageCountOf(const std::string& path) {
    if (fileExtensionOf(path) != "dcx") return 0;
    std::ifstream in(path, std::ios::binary);
    return static_cast<int32_t>(dcxPageOffsets(readAt(in, 0, kTableBytes)).size());
}

std::vector<SourceFile> sourceFilesOf(const std::vector<const InputFileEntry*>& entries) {
    std::vector<SourceFile> files;
    files.reserve(entries.size());
    for (const InputFileEntry* entry : entries) {
        const int32_t pages = dcxPageCountOf(entry->path);
        if (pages == 0) {
            files.push_back({entry->path, entry->relativeFolder, 0, 0, entry->size});
            continue;
        }
        // The last page takes what the division leaves, so the pages add up
        // to the file.
        const int64_t share = entry->size / pages;
        for (int32_t page = 0; page < pages; ++page)
            files.push_back({entry->path, entry->relativeFolder, page, pages,
                             page + 1 < pages ? share : entry->size - share * (pages - 1)});
    }
    return files;
}

// The header at the start of the bytes, when they begin with one.
std::optional<PcxHeader> headerOf(std::string_view bytes) {
    PcxHeader header;
    if (checkPcxHeader(bytes, header) == PcxHeaderCheck::NotPcx) return std::nullopt;
    return header;
}

// Only the table and the page are read: a page costs its own bytes, however
// many pages the file holds. A file or page too large to load still tells
// its header.
Bitmap loadSourcePicture(const SourceFile& file, PcxFault* fault, std::optional<PcxHeader>* header,
                         const PcxRowsFinished& finished) {
    std::string bytes;
    size_t start = 0;  // of the picture in the file
    if (file.pageCount == 0) {
        readWholeFile(file.path, bytes, kMaxPageBytes);
    } else {
        std::ifstream in(file.path, std::ios::binary | std::ios::ate);
        const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : 0;
        if (size > 0) {
            const DcxPageSpan span =
                dcxPageSpan(dcxPageOffsets(readAt(in, 0, kTableBytes)), static_cast<size_t>(size), file.page);
            start = span.start;
            if (span.length <= kMaxPageBytes) bytes = readAt(in, span.start, span.length);
        }
    }
    if (header) {
        if (bytes.empty()) {
            std::ifstream in(file.path, std::ios::binary);
            *header = headerOf(readAt(in, start, kPcxHeaderSize));
        } else {
            *header = headerOf(bytes);
        }
    }
    if (bytes.empty()) {
        if (fault) *fault = PcxFault::Unreadable;
        return {};
    }
    return loadPcxFromMemory(bytes, fault, finished);
}

}  // namespace pixalto
