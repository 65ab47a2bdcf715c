#include "engine/pcx/pcx_loader.h"

#include "engine/pcx/pcx_header.h"
#include "engine/pcx/pcx_reader.h"
#include "platform/files.h"

namespace pixalto {

namespace {

// Largest file read; a 24-bit picture of kPcxMaxPixels pixels is 768 MiB decoded.
constexpr uint64_t kMaxFileBytes = uint64_t{1} << 30;

Bitmap decodeCheckedPcx(std::string_view file, PcxFault& fault, const PcxRowsFinished& finished) {
    PcxHeader header;
    fault = PcxFault::Unreadable;
    const PcxHeaderCheck check = checkPcxHeader(file, header);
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
Bitmap loadPcxFromMemory(std::string_view file, PcxFault* fault, const PcxRowsFinished& finished) {
    PcxFault found = PcxFault::None;
    Bitmap bitmap = decodeCheckedPcx(file, found, finished);
    if (!bitmap && found == PcxFault::None) found = PcxFault::Unreadable;
    if (fault) *fault = found;
    return bitmap;
}

Bitmap loadPcx(const std::string& path, PcxFault* fault) {
    std::string file;
    if (!readWholeFile(path, file, kMaxFileBytes)) {
        if (fault) *fault = PcxFault::Unreadable;
        return {};
    }
    return loadPcxFromMemory(file, fault);
}

}  // namespace pixalto
