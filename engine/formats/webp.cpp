// WebP output, written by FreeImage (libwebp); quality 100 is lossless.
#include <FreeImage.h>
#include <webp/encode.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/formats/freeimage_writer.h"

namespace pixalto {

namespace {

int saveFlags(const ConversionSettings& s) {
    return s.webpQuality == 100 ? WEBP_LOSSLESS : s.webpQuality;
}

// --- the alpha channel of 32-bit files ----------------------------------------
// libwebp leaves out an alpha channel that is opaque everywhere. At 32 bits
// the file keeps it: a lossless picture says that its alpha is used, a lossy
// one gets an extended header and an alpha chunk beside its picture data.

constexpr size_t kRiffHeader = 12;       // "RIFF", size, "WEBP"
constexpr size_t kChunkHeader = 8;       // name, size
constexpr size_t kLosslessHeader = 5;    // signature, size, alpha and version bits
constexpr uint8_t kAlphaUsedBit = 0x10;  // in the last byte of the lossless header
constexpr uint8_t kExtendedAlphaFlag = 0x10;
constexpr uint8_t kAlphaLosslessCoded = 1;

void putLittleEndian(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::string chunk(const char* name, const std::string& payload) {
    std::string out(name, 4);
    putLittleEndian(out, static_cast<uint32_t>(payload.size()), 4);
    out += payload;
    if (payload.size() % 2) out += '\0';
    return out;
}

// The alpha plane coded losslessly as the alpha chunk wants it: the green
// channel of a lossless picture, its header left out.
std::string losslessAlphaPlane(FIBITMAP* dib) {
    const unsigned width = FreeImage_GetWidth(dib);
    const unsigned height = FreeImage_GetHeight(dib);
    std::vector<uint8_t> green(static_cast<size_t>(width) * height * 4, 0);
    for (unsigned y = 0; y < height; ++y) {
        const BYTE* row = FreeImage_GetScanLine(dib, static_cast<int>(height - 1 - y));
        for (unsigned x = 0; x < width; ++x) {
            uint8_t* pixel = &green[(static_cast<size_t>(y) * width + x) * 4];
            pixel[1] = row[x * 4 + FI_RGBA_ALPHA];  // B, G, R, A
            pixel[3] = 0xFF;
        }
    }
    uint8_t* coded = nullptr;
    const size_t size = WebPEncodeLosslessBGRA(green.data(), static_cast<int>(width),
                                               static_cast<int>(height), static_cast<int>(width * 4), &coded);
    std::string plane;
    const size_t streamAt = kRiffHeader + kChunkHeader + kLosslessHeader;
    if (coded && size > streamAt && std::string(reinterpret_cast<char*>(coded) + kRiffHeader, 4) == "VP8L")
        plane.assign(reinterpret_cast<char*>(coded) + streamAt, size - streamAt);
    WebPFree(coded);
    return plane;
}

// The file libwebp wrote, with its alpha channel; "" when it cannot be had.
std::string withAlphaChannel(const std::string& file, FIBITMAP* dib) {
    if (file.size() < kRiffHeader + kChunkHeader + kLosslessHeader) return {};
    const std::string first = file.substr(kRiffHeader, 4);
    if (first == "VP8X") return file;  // it has one already
    if (first == "VP8L") {
        std::string marked = file;
        marked[kRiffHeader + kChunkHeader + kLosslessHeader - 1] |= static_cast<char>(kAlphaUsedBit);
        return marked;
    }
    if (first != "VP8 ") return {};
    const std::string plane = losslessAlphaPlane(dib);
    if (plane.empty()) return {};
    std::string extended;
    extended += static_cast<char>(kExtendedAlphaFlag);
    extended.append(3, '\0');
    putLittleEndian(extended, FreeImage_GetWidth(dib) - 1, 3);
    putLittleEndian(extended, FreeImage_GetHeight(dib) - 1, 3);
    const std::string body = "WEBP" + chunk("VP8X", extended) +
                             chunk("ALPH", std::string(1, static_cast<char>(kAlphaLosslessCoded)) + plane) +
                             file.substr(kRiffHeader);
    std::string out = "RIFF";
    putLittleEndian(out, static_cast<uint32_t>(body.size()), 4);
    return out + body;
}

bool writeWithAlpha(FIBITMAP* dib, int flags, std::FILE* file) {
    FIMEMORY* memory = FreeImage_OpenMemory();
    if (!memory) return false;
    BYTE* data = nullptr;
    DWORD size = 0;
    std::string encoded;
    if (FreeImage_SaveToMemory(FIF_WEBP, dib, memory, flags) && FreeImage_AcquireMemory(memory, &data, &size))
        encoded.assign(reinterpret_cast<char*>(data), size);
    FreeImage_CloseMemory(memory);
    const std::string written = withAlphaChannel(encoded, dib);
    return !written.empty() && std::fwrite(written.data(), 1, written.size(), file) == written.size();
}

bool writeWebp(Bitmap bitmap, const WriteJob& job) {
    if (bitmap && FreeImage_GetImageType(bitmap.get()) == FIT_BITMAP && bitmap.bpp() == 32)
        return job.intoFile(
            [&](std::FILE* file) { return writeWithAlpha(bitmap.get(), job.saveFlags, file); });
    return freeImageWriter(std::move(bitmap), job);
}

}  // namespace

namespace {

// By the first chunk after the RIFF header: "VP8 " is WebP lossy, fmt/566
// (PRONOM's record), "VP8L" WebP lossless, fmt/567 (PRONOM's record as
// the-fr.org mirrors it). The extended form ("VP8X", written for a picture
// with transparency at a quality below 100) has no identifier confirmed
// here: none is noted.
const char* webpPronom(const WrittenBytes& bytes) {
    const std::string_view h = bytes.head;
    if (h.size() < 16 || h.substr(0, 4) != "RIFF" || h.substr(8, 4) != "WEBP") return "";
    const std::string_view chunk = h.substr(12, 4);
    return chunk == "VP8 " ? "fmt/566" : chunk == "VP8L" ? "fmt/567" : "";
}

}  // namespace

const OutputFormatDescriptor& webpFormat() {
    using C = ConversionSettings;
    static const OutputFormatDescriptor format{
        .extension = "webp",
        .description = "Google WebP Image Format",
        .pronomOf = webpPronom,
        .formatId = FIF_WEBP,
        .depths = {24, 32},
        .options = {&C::webpBpp, &C::webpQuality},
        .saveFlags = saveFlags,
        .write = writeWebp,
        .lossy = [](const C& s) { return s.webpQuality != 100; },
        // Read back by FreeImage: DevIL has no reader.
        .readBack = Readback::FreeImage,
    };
    return format;
}

}  // namespace pixalto
