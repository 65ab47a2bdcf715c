#pragma once
// The PCX decoder. FreeImage's reader refuses or colours wrongly many kinds
// of PCX (2-bit CGA pictures, 1-bit pictures in 2, 3 or 4 planes, 4-bit
// pictures in one plane, 8-bit RGBA in four planes, data without run-length
// coding, 1-bit pictures of two colours, 256-colour tables followed by more
// bytes, runs that go on into the next line), and it cannot tell a cut file:
// it fills the missing lines with whatever its buffer held. Every file had to
// be walked once to be checked before FreeImage walked it again; one pass that
// checks and decodes every kind is as fast as FreeImage's decoding alone.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/bitmap.h"
#include "engine/pcx/pcx_bytes.h"
#include "engine/pcx/pcx_header.h"

namespace pixalto {

// A picture decoded in one pass over its data. A file cut short is no
// picture: the missing lines would have to be invented. Runs that go on from
// one scan line into the next are allowed by the format and written by some
// programs.
enum class PcxDecodeStatus : uint8_t { Decoded, Truncated, NoMemory };
struct PcxDecoded {
    PcxDecodeStatus status = PcxDecodeStatus::NoMemory;
    Bitmap bitmap;        // when decoded: 1, 4 or 8 bits with a palette, or 24 or 32 bits
    size_t dataEnds = 0;  // when decoded: where the picture data ends in the file
};

// Told on the decoding thread, while a picture of direct colours (24 or 32
// bits: no colour table comes after its rows) is decoded, that its top rows
// are finished, with the picture, so that another thread may read them
// meanwhile; and, with no picture, that the picture told of is about to be
// dropped (its data ends too early): the call returns once nothing reads it.
using PcxRowsFinished = std::function<void(FIBITMAP* picture, uint32_t rows)>;

// Decodes the file whose header readPcxHeader accepted.
PcxDecoded decodePcx(std::string_view file, const PcxHeader& header, const PcxRowsFinished& finished = {});
PcxDecoded decodePcx(PcxBytes& file, const PcxHeader& header, const PcxRowsFinished& finished = {});

}  // namespace pixalto
