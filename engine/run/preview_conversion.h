#pragma once
// The conversion of one file into memory: the same steps and the same writer
// as a run's convertFile, with the output's bytes kept in memory instead of a
// file, and those bytes read back as the picture a viewer of the output
// would see. Nothing is written to disk.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/bitmap.h"
#include "engine/run/jpeg_as_written.h"
#include "engine/run/pipeline.h"
#include "engine/run/run_plan.h"

namespace pixalto {

struct MemoryConversion {
    // converted, the reason when not, the depths, the finished size and the
    // output path the run would write (outputPath).
    ConvertOutcome outcome;
    std::vector<uint8_t> encoded;  // the bytes of the output file, when kept
    size_t encodedSize = 0;        // their number, kept or not
    // Those bytes read again (for JPEG XR, which is not read here, the
    // picture handed to its writer); empty when unreadable or displayed.
    Bitmap decoded;
    // The bytes were read into the caller's display rows instead.
    bool displayed = false;
};

// What a caller that only shows the output wants of it. The defaults keep
// everything: the output's bytes and the picture read from them.
struct MemoryConversionUse {
    // When set and the output holds exactly the finished picture's pixels
    // (a lossless format that writes the picture as it is, a plain picture
    // not of 16 bits: a viewer of the output sees the finished picture),
    // called with the finished picture before it is written, and the
    // outcome so far (output path, depths, finished size). The output is
    // then not read back, and decoded stays empty.
    std::function<void(const Bitmap& finished, const ConvertOutcome& sofar)> showLossless;
    // False: of the bytes only their number is kept (a read-back reads
    // them where they lie).
    bool keepBytes = true;
    // When set, the file's source as read before (by a caller that keeps
    // it while the file stays selected): a copy of its picture is
    // converted and the file is not read again.
    const LoadedSource* source = nullptr;
    // When it holds a picture: the source's copy made ahead (copyOfSource,
    // while the caller had nothing else to do), converted instead of one
    // made now, and taken.
    LoadedSource* copied = nullptr;
    // When set, a JPEG output is read back while it is written, on a thread
    // of its own, into the rows this gives for its size (the second core
    // decodes as the first encodes); decoded then stays empty and displayed
    // is set. Any other output, or a JPEG that cannot be read that way, is
    // read back into decoded as without it.
    DisplayRowsFor displayRows;
};

// A copy of a source read before: the picture steps change the picture
// they are given, and the kept one serves the next conversion.
LoadedSource copyOfSource(const LoadedSource& source);

// Converts the file with the plan into memory. The sequence gives "%n%",
// "%rnd%" and the watermark's "%bpp%" as a run would.
MemoryConversion convertIntoMemory(const RunPlan& plan, const SourceFile& file, const FileSequence& sequence,
                                   const MemoryConversionUse& use = {});

// The picture in the bytes of a file in the format of the extension; empty
// when they hold none that can be read.
Bitmap decodeEncodedPicture(const std::vector<uint8_t>& bytes, const std::string& extension);
Bitmap decodeEncodedPicture(const uint8_t* data, size_t size, const std::string& extension);

// The picture as 32-bit BGRA rows (FreeImage's layout, bottom row first),
// whatever its type and depth; empty when it cannot be shown.
Bitmap displayablePicture(Bitmap bitmap);

}  // namespace pixalto
