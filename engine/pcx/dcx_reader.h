#pragma once
// DCX files: several PCX pictures (pages) in one file. The file starts with
// the number 0x3ADE68B1 (little-endian), followed by up to 1023 32-bit
// offsets of the pages, ended by a zero offset.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/bitmap.h"
#include "engine/pcx/pcx_loader.h"

namespace pixalto {

inline constexpr uint32_t kDcxMagic = 0x3ADE68B1;
inline constexpr size_t kDcxMaxPages = 1023;

// True when the bytes begin with the DCX number.
bool isDcx(std::string_view file);

// The offsets of the pages, in the file's order; empty when the bytes are no
// DCX file or name no page. An offset may still point nowhere useful.
std::vector<uint32_t> dcxPageOffsets(std::string_view file);

// The bytes of one page (from 0): from its offset up to the next larger
// offset of any page, or the file's end. Empty when there is no such page or
// its offset points into the page table or past the file's end.
std::string_view dcxPageBytes(std::string_view file, size_t page);

// Where the bytes of one page lie in a file of fileSize bytes with the page
// table's offsets: its start and length, as dcxPageBytes takes them; length
// 0 when there is no such page.
struct DcxPageSpan {
    size_t start = 0;
    size_t length = 0;
};
DcxPageSpan dcxPageSpan(const std::vector<uint32_t>& offsets, size_t fileSize, size_t page);

// Loads one page with the PCX loader. Empty when the page does not exist
// (fault Unreadable) or is no readable PCX picture (fault as the PCX
// loader's).
Bitmap loadDcxPage(std::string_view file, size_t page, PcxFault* fault = nullptr);

}  // namespace pixalto
