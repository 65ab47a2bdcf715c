#include "engine/pcx/pcx_loader.h"

#include <unistd.h>

#include "engine/pcx/pcx_header.h"
#include "engine/pcx/pcx_reader.h"
#include "platform/files.h"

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

}  // namespace

// The header is checked before anything is allocated, so that an absurd
// size costs nothing; a file cut short is refused as truncated.
Bitmap loadPcxFrom(PcxBytes file, PcxFault* fault, const PcxRowsFinished& finished) {
    PcxFault found = PcxFault::Unreadable;
    Bitmap bitmap = file.size() <= kMaxFileBytes ? decodeCheckedPcx(file, found, finished) : Bitmap();
    if (!bitmap && found == PcxFault::None) found = PcxFault::Unreadable;
    if (fault) *fault = found;
    return bitmap;
}

Bitmap loadPcxFromMemory(std::string_view file, PcxFault* fault, const PcxRowsFinished& finished) {
    return loadPcxFrom(PcxBytes::inMemory(file), fault, finished);
}

Bitmap loadPcx(const std::string& path, PcxFault* fault) {
    uint64_t size = 0;
    const int fd = openRegularFile(path, size);
    if (fd < 0) {
        if (fault) *fault = PcxFault::Unreadable;
        return {};
    }
    Bitmap bitmap = loadPcxFrom(PcxBytes::inFile(fd, 0, size), fault);
    ::close(fd);
    return bitmap;
}

}  // namespace pixalto
