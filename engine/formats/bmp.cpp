// Windows bitmap output, written by FreeImage; with the exact colour table,
// an 8-bit picture's table holds only the colours it uses. Run-length files
// get their header fields and pad bytes mended. 16-bit pictures are 5-6-5.
#include <FreeImage.h>

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/formats/freeimage_writer.h"

namespace pixalto {

namespace {

// Highest palette index used by an 8-bit picture, plus one.
unsigned countUsedColors(FIBITMAP* dib) {
    const unsigned width = FreeImage_GetWidth(dib);
    const unsigned height = FreeImage_GetHeight(dib);
    unsigned highest = 0;
    for (unsigned y = 0; y < height; ++y) {
        const BYTE* line = FreeImage_GetScanLine(dib, static_cast<int>(y));
        for (unsigned x = 0; x < width; ++x)
            if (line[x] > highest) highest = line[x];
    }
    return highest + 1;
}

uint32_t readLE32(const BYTE* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}
void writeLE32(BYTE* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<BYTE>(v >> (8 * i));
}
void writeLE16(BYTE* p, uint16_t v) {
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
}

struct MemoryStream {
    FIMEMORY* memory = FreeImage_OpenMemory(nullptr, 0);
    ~MemoryStream() {
        if (memory) FreeImage_CloseMemory(memory);
    }
};

constexpr size_t kFileHeader = 14;
constexpr size_t kInfoHeader = 40;
constexpr uint32_t kRle8 = 1;

// FreeImage's run-length data leaves the pad byte after a literal run of odd
// length unwritten (whatever its buffer held), so the same picture gave other
// bytes each run; the pads become 0.
void clearRunLengthPads(BYTE* data, size_t size) {
    size_t p = 0;
    while (p + 1 < size) {
        const BYTE count = data[p], code = data[p + 1];
        if (count != 0 || code == 0) p += 2;  // a run, or the end of a line
        else if (code == 1) return;           // the end of the picture
        else if (code == 2) p += 4;           // a move
        else {                                // `code` literal bytes, padded to an even count
            p += 2 + code;
            if (code % 2 && p < size) data[p++] = 0;
        }
    }
}

// The BMP file FreeImage writes for the picture, in memory; empty when it
// cannot. Run-length files are mended: FreeImage gives them the file size of
// the uncompressed picture and an image size of 0, which other readers
// reject ("improper image header"), and leaves their pad bytes unset.
std::vector<BYTE> freeImageBmp(FIBITMAP* dib, const WriteJob& job) {
    MemoryStream stream;
    if (!dib || !stream.memory ||
        !FreeImage_SaveToMemory(static_cast<FREE_IMAGE_FORMAT>(job.formatId), dib, stream.memory, job.saveFlags))
        return {};
    BYTE* data = nullptr;
    DWORD size = 0;
    if (!FreeImage_AcquireMemory(stream.memory, &data, &size) || size < kFileHeader + kInfoHeader) return {};
    std::vector<BYTE> file(data, data + size);
    const size_t pixelOffset = readLE32(&file[10]);
    if (pixelOffset > file.size()) return {};
    if (readLE32(&file[kFileHeader + 16]) == kRle8) {
        clearRunLengthPads(&file[pixelOffset], file.size() - pixelOffset);
        writeLE32(&file[2], static_cast<uint32_t>(file.size()));
        writeLE32(&file[kFileHeader + 20], static_cast<uint32_t>(file.size() - pixelOffset));
    }
    return file;
}

// An 8-bit BMP whose colour table holds only the used entries: FreeImage's
// file with its table cut short.
std::vector<BYTE> cutColourTable(FIBITMAP* dib, const std::vector<BYTE>& data) {
    // The file holds the file header, the info header, the full colour table
    // and the pixel data from the offset its file header names.
    const size_t pixelOffset = readLE32(&data[10]);
    const unsigned used = countUsedColors(dib);
    if (pixelOffset < kFileHeader + kInfoHeader + 4 * used) return {};
    const size_t pixelBytes = data.size() - pixelOffset;
    const size_t newOffset = kFileHeader + kInfoHeader + 4 * used;
    const size_t fileSize = newOffset + pixelBytes;

    std::vector<BYTE> out(fileSize, 0);
    writeLE16(&out[0], 0x4D42);
    writeLE32(&out[2], static_cast<uint32_t>(fileSize));
    writeLE32(&out[10], static_cast<uint32_t>(newOffset));

    static_assert(sizeof(BITMAPINFOHEADER) == kInfoHeader);
    BITMAPINFOHEADER info;
    std::memcpy(&info, FreeImage_GetInfoHeader(dib), sizeof info);
    info.biClrUsed = used;
    info.biClrImportant = used;
    info.biCompression = readLE32(&data[kFileHeader + 16]);  // as written: plain or RLE8
    info.biSizeImage = static_cast<DWORD>(pixelBytes);
    std::memcpy(&out[kFileHeader], &info, kInfoHeader);
    std::memcpy(&out[kFileHeader + kInfoHeader], FreeImage_GetPalette(dib), 4 * used);
    std::memcpy(&out[newOffset], &data[pixelOffset], pixelBytes);
    return out;
}

bool write(Bitmap bitmap, const WriteJob& job) {
    const bool compactTable = job.bitDepth == 8 && job.settings.bmpColorTable == 1;
    const bool runLength = bitmap.bpp() == 8 && (job.saveFlags & BMP_SAVE_RLE);
    if (!compactTable && !runLength) return freeImageWriter(std::move(bitmap), job);
    if (compactTable && bitmap.bpp() != 8) return false;
    std::vector<BYTE> file = freeImageBmp(bitmap.get(), job);
    if (compactTable && !file.empty()) file = cutColourTable(bitmap.get(), file);
    if (file.empty()) return false;
    return job.intoFile([&](std::FILE* out) { return std::fwrite(file.data(), 1, file.size(), out) == file.size(); });
}

}  // namespace

namespace {

// The Windows Bitmap version of the written file, from the size of its
// information header (at byte 14) and its compression (at byte 30). The
// writer puts a 40-byte header in every file, with the three colour masks
// after it (compression 3, bit fields) for 16-bit pixels of 5-6-5.
// PRONOM identifiers as the "Just Solve the File Format Problem" BMP page
// lists them (fmt/116 Windows Bitmap 3.0, fmt/117 3.0 NT, fmt/118 4.0,
// fmt/119 5.0); PRONOM's fmt/116 signature (as recorded in Wikidata) takes
// the 40-byte header with compression 0 to 2 only, and the NT variant is
// the one with bit-field masks.
const char* bmpPronom(const WrittenBytes& bytes) {
    const std::string_view h = bytes.head;
    if (h.size() < 34 || h.substr(0, 2) != "BM") return "";
    const auto u32 = [&h](size_t at) {
        return static_cast<uint32_t>(static_cast<uint8_t>(h[at])) |
               static_cast<uint32_t>(static_cast<uint8_t>(h[at + 1])) << 8 |
               static_cast<uint32_t>(static_cast<uint8_t>(h[at + 2])) << 16 |
               static_cast<uint32_t>(static_cast<uint8_t>(h[at + 3])) << 24;
    };
    switch (u32(14)) {
    case 40: return u32(30) == 3 ? "fmt/117" : "fmt/116";
    case 108: return "fmt/118";
    case 124: return "fmt/119";
    default: return "";
    }
}

}  // namespace

const OutputFormatDescriptor& bmpFormat() {
    using C = ConversionSettings;
    static const OutputFormatDescriptor format{
        .extension = "bmp",
        .description = "Windows or OS/2 Bitmap",
        .pronomOf = bmpPronom,
        .formatId = FIF_BMP,
        .depths = {1, 4, 8, 16, 24, 32},
        .options = {&C::bmpBpp, &C::bmpCompression, &C::bmpColorTable},
        .saveFlags = [](const C& s) { return s.bmpCompression == 1 ? BMP_SAVE_RLE : 0; },
        .write = write,
    };
    return format;
}

}  // namespace pixalto
