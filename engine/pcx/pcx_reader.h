#pragma once
// Our own decoder for the PCX pictures that FreeImage's reader refuses or
// colours wrongly: 2-bit CGA pictures, 1-bit pictures in 2, 3 or 4 planes,
// 4-bit pictures in one plane, 8-bit RGBA in four planes, data without
// run-length coding, 1-bit pictures of two colours and 256-colour tables
// followed by more bytes.
#include <cstddef>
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
    size_t dataEnds = 0;             // where the picture data ends, when complete
};
PcxRunsSurvey surveyPcxRuns(std::string_view file, const PcxHeader& header);

// Where the 256-colour table of an 8-bit picture starts (its marker byte), or
// npos when it has none. The table follows the picture data, and is looked
// for there first: many files carry more bytes after it (padding, a second
// copy, another program's trailer). Then at the file's end, for writers that
// leave bytes between the data and the table.
size_t pcxTrailerAt(std::string_view file, const PcxHeader& header);
// The same for an 8-bit picture whose data is known to end at dataEnds.
size_t pcxTrailerAfter(std::string_view file, size_t dataEnds);

// False when FreeImage would give the picture other colours than its own:
// FreeImage takes a 256-colour table only from the file's end and makes every
// 1-bit picture black and white.
// The survey of a complete picture spares walking its runs again.
bool pcxColoursAsFreeImageReads(std::string_view file, const PcxHeader& header, const PcxRunsSurvey& runs);

}  // namespace pixalto
