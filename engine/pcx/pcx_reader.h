#pragma once
// Our own decoder for the PCX pictures that FreeImage's reader refuses:
// 2-bit CGA pictures, 1-bit pictures in 2, 3 or 4 planes, 4-bit pictures in
// one plane, 8-bit RGBA in four planes.
#include <string_view>

#include "engine/bitmap.h"
#include "engine/pcx/pcx_header.h"

namespace pixalto {

// Decodes the whole file whose header readPcxHeader accepted into a bitmap of
// 1, 4 or 8 bits with a palette, or 24 or 32 bits. Empty only when the bitmap
// cannot be allocated (callers refuse truncated files first, see below).
Bitmap decodePcx(std::string_view file, const PcxHeader& header);

// What a pass over the run-length data finds. A file cut short is no picture:
// the missing lines would have to be invented. Runs that go on from one scan
// line into the next are allowed by the format and written by some programs.
struct PcxRunsSurvey {
    bool complete = false;           // every scan line the header claims is there
    bool runsCrossLines = false;     // some run goes over a scan line's end
};
PcxRunsSurvey surveyPcxRuns(std::string_view file, const PcxHeader& header);

}  // namespace pixalto
