#include "engine/run/source_pages.h"

#include <unistd.h>

#include <memory>

#include "engine/pcx/dcx_reader.h"
#include "platform/files.h"

namespace pixalto {

namespace {

// The number, the page table and its ending zero.
constexpr size_t kTableBytes = 4 * (kDcxMaxPages + 2);

// The page table of the open DCX file.
std::vector<uint32_t> pageTableOf(int fd) {
    std::string table(kTableBytes, '\0');
    table.resize(readFileAt(fd, 0, table.data(), table.size()));
    return dcxPageOffsets(table);
}

}  // namespace

int32_t dcxPageCountOf(const std::string& path) {
    if (fileExtensionOf(path) != "dcx") return 0;
    uint64_t size = 0;
    const int fd = openRegularFile(path, size);
    if (fd < 0) return 0;
    const size_t pages = pageTableOf(fd).size();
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
    uint64_t size = 0;
    const int fd = openRegularFile(file.path, size);
    if (fd < 0) return {};
    const std::unique_ptr<const int, void (*)(const int*)> closes(&fd, [](const int* f) { ::close(*f); });
    DcxPageSpan span{0, static_cast<size_t>(size)};
    if (file.pageCount != 0) span = dcxPageSpan(pageTableOf(fd), static_cast<size_t>(size), file.page);
    if (file.pageCount != 0 && span.length == 0) return {};
    PcxBytes bytes = PcxBytes::inFile(fd, span.start, span.length);
    if (header) {
        std::string scratch;
        *header = headerOf(bytes.read(0, kPcxHeaderSize, scratch));
    }
    // The loader refuses a page too large to load, unread.
    return loadPcxFrom(std::move(bytes), fault, finished);
}

}  // namespace pixalto
