#pragma once
// Loading a PCX file into a FreeImage bitmap.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/bitmap.h"
#include "engine/pcx/pcx_reader.h"

namespace pixalto {

// Why a file gave no picture.
enum class PcxFault {
    None,
    Unreadable,  // not a PCX picture that can be read safely
    Truncated,   // a PCX picture whose data ends before its last line
};

// Loads the file as PCX. Empty when the file is not a PCX picture that can be
// read safely or is cut short; fault (when given) says which.
Bitmap loadPcx(const std::string& path, PcxFault* fault = nullptr);

// The same for the bytes of a whole file already in memory; finished, when
// set, is told of the rows as they are decoded (decodePcx).
Bitmap loadPcxFromMemory(std::string_view file, PcxFault* fault = nullptr, const PcxRowsFinished& finished = {});

// The same for the bytes of a file or a DCX page (PcxBytes::inFile), read a
// block at a time.
Bitmap loadPcxFrom(PcxBytes file, PcxFault* fault = nullptr, const PcxRowsFinished& finished = {});

}  // namespace pixalto
