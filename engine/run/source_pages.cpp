#include "engine/run/source_pages.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

#include "engine/pcx/dcx_reader.h"
#include "platform/files.h"

namespace pixalto {

namespace {

// The number, the page table and its ending zero.
constexpr size_t kTableBytes = 4 * (kDcxMaxPages + 2);

// Up to `length` bytes of the open file from `at`: fewer where it ends.
std::string readAt(int fd, uint64_t at, size_t length) {
    std::string bytes(length, '\0');
    const ssize_t got = ::pread(fd, bytes.data(), length, static_cast<off_t>(at));
    bytes.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return bytes;
}

}  // namespace

int32_t dcxPageCountOf(const std::string& path) {
    if (fileExtensionOf(path) != "dcx") return 0;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    const size_t pages = dcxPageOffsets(readAt(fd, 0, kTableBytes)).size();
    ::close(fd);
    return static_cast<int32_t>(pages);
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

// Only the table and the page are read, a block at a time: a page costs its
// own bytes, however many pages the file holds, and a large picture is never
// held whole. A file or page too large to load still tells its header.
Bitmap loadSourcePicture(const SourceFile& file, PcxFault* fault, std::optional<PcxHeader>* header,
                         const PcxRowsFinished& finished) {
    if (fault) *fault = PcxFault::Unreadable;
    if (header) header->reset();
    const int fd = ::open(file.path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    const std::unique_ptr<const int, void (*)(const int*)> closes(&fd, [](const int* f) { ::close(*f); });
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return {};
    const auto size = static_cast<size_t>(st.st_size);
    DcxPageSpan span{0, size};
    if (file.pageCount != 0) span = dcxPageSpan(dcxPageOffsets(readAt(fd, 0, kTableBytes)), size, file.page);
    if (header && (file.pageCount == 0 || span.length != 0))
        *header = headerOf(readAt(fd, span.start, std::min<size_t>(kPcxHeaderSize, span.length)));
    // The loader refuses a page too large to load, unread.
    if (span.length == 0) return {};
    return loadPcxFromFile(fd, span.start, span.length, fault, finished);
}

}  // namespace pixalto
