#include "engine/run/source_pages.h"

#include <fstream>

#include "engine/pcx/dcx_reader.h"
#include "platform/files.h"

namespace pixalto {

namespace {

// The number, the page table and its ending zero.
constexpr size_t kTableBytes = 4 * (kDcxMaxPages + 2);
// No page file of a fax archive comes near this; it bounds what one page costs.
constexpr uint64_t kMaxDcxBytes = uint64_t{1} << 30;

}  // namespace

int32_t dcxPageCountOf(const std::string& path) {
    if (fileExtensionOf(path) != "dcx") return 0;
    std::ifstream in(path, std::ios::binary);
    std::string head(kTableBytes, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    return static_cast<int32_t>(dcxPageOffsets(head).size());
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

Bitmap loadSourcePicture(const SourceFile& file, PcxFault* fault) {
    if (file.pageCount == 0) return loadPcx(file.path, fault);
    std::string bytes;
    if (!readWholeFile(file.path, bytes, kMaxDcxBytes)) {
        if (fault) *fault = PcxFault::Unreadable;
        return {};
    }
    return loadDcxPage(bytes, static_cast<size_t>(file.page), fault);
}

}  // namespace pixalto
