#include "engine/drawing/bmp_info_header.h"

#include <cstdint>

namespace pixalto {

namespace {

constexpr size_t kFileHeader = 14;
constexpr uint32_t kPlainInfoHeader = 40;
constexpr uint32_t kBitFields = 3;
constexpr uint32_t kColourMasks = 12;  // red, green and blue, 4 bytes each

uint32_t readWord(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
}

void writeWord(std::string& bytes, size_t at, uint32_t value) {
    for (size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

std::string withPlainBmpInfoHeader(const std::string& bytes) {
    if (bytes.size() < kFileHeader + kPlainInfoHeader || bytes[0] != 'B' || bytes[1] != 'M') return {};
    const uint32_t headerSize = readWord(bytes, kFileHeader);
    if (headerSize != 108 && headerSize != 124) return {};
    if (bytes.size() < kFileHeader + headerSize) return {};
    const uint32_t kept =
        kPlainInfoHeader + (readWord(bytes, kFileHeader + 16) == kBitFields ? kColourMasks : 0);
    const uint32_t cut = headerSize - kept;
    const uint32_t pixelOffset = readWord(bytes, 10);
    if (pixelOffset < kFileHeader + headerSize) return {};
    std::string plain = bytes.substr(0, kFileHeader + kept) + bytes.substr(kFileHeader + headerSize);
    writeWord(plain, 2, static_cast<uint32_t>(plain.size()));
    writeWord(plain, 10, pixelOffset - cut);
    writeWord(plain, kFileHeader, kPlainInfoHeader);
    return plain;
}

}  // namespace pixalto
