#include "engine/pcx/pcx_loader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/pcx/pcx_header.h"
#include "engine/pcx/pcx_reader.h"

namespace pixalto {

namespace {

// Largest file read; a 24-bit picture of kPcxMaxPixels pixels is 768 MiB decoded.
constexpr uint64_t kMaxFileBytes = uint64_t{1} << 30;

Bitmap decodeCheckedPcx(PcxBytes& file, PcxFault& fault, const PcxRowsFinished& finished) {
    PcxHeader header;
    fault = PcxFault::Unreadable;
    std::string scratch;
    const PcxHeaderCheck check = checkPcxHeader(file.read(0, kPcxHeaderSize, scratch), file.size(), header);
    if (check == PcxHeaderCheck::DataShort) fault = PcxFault::Truncated;
    if (check != PcxHeaderCheck::Valid) return {};
    PcxDecoded decoded = decodePcx(file, header, finished);
    switch (decoded.status) {
        case PcxDecodeStatus::Decoded: fault = PcxFault::None; return std::move(decoded.bitmap);
        case PcxDecodeStatus::Truncated: fault = PcxFault::Truncated; return {};
        case PcxDecodeStatus::NoMemory: return {};
    }
    return {};
}

// The header is checked before anything is allocated, so that an absurd
// size costs nothing; a file cut short is refused as truncated.
Bitmap decodeFound(PcxBytes file, PcxFault* fault, const PcxRowsFinished& finished) {
    PcxFault found = PcxFault::None;
    Bitmap bitmap = decodeCheckedPcx(file, found, finished);
    if (!bitmap && found == PcxFault::None) found = PcxFault::Unreadable;
    if (fault) *fault = found;
    return bitmap;
}

}  // namespace

Bitmap loadPcxFromMemory(std::string_view file, PcxFault* fault, const PcxRowsFinished& finished) {
    return decodeFound(PcxBytes::inMemory(file), fault, finished);
}

Bitmap loadPcxFromFile(int fd, uint64_t start, uint64_t length, PcxFault* fault,
                       const PcxRowsFinished& finished) {
    if (length > kMaxFileBytes) {
        if (fault) *fault = PcxFault::Unreadable;
        return {};
    }
    return decodeFound(PcxBytes::inFile(fd, start, length), fault, finished);
}

Bitmap loadPcx(const std::string& path, PcxFault* fault) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0) ::close(fd);
        if (fault) *fault = PcxFault::Unreadable;
        return {};
    }
    Bitmap bitmap = loadPcxFromFile(fd, 0, static_cast<uint64_t>(st.st_size), fault);
    ::close(fd);
    return bitmap;
}

}  // namespace pixalto
