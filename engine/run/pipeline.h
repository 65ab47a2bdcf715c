#pragma once
// Turns one input file of a run into one output file.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "core/conversion_settings.h"
#include "engine/bitmap.h"
#include "engine/formats/output_format.h"
#include "engine/naming/filename_mask.h"
#include "engine/output/output_names.h"
#include "engine/output/verify_output.h"
#include "engine/pcx/pcx_header.h"
#include "engine/pcx/pcx_loader.h"
#include "engine/run/run_plan.h"

namespace pixalto {

// How the conversion of one file ended.
struct ConvertOutcome {
    bool converted = false;
    // Why the file was not converted, as one short line for the user
    // ("truncated", "cannot write /out/a.png: No space left on device").
    std::string reason;
    std::string outputPath;    // once the file has reached its name, else ""
    int32_t sourceDepth = 0;   // bits per pixel of the picture read
    // The source's PCX header (its page's in a DCX file) from the read that
    // loaded the picture, also when the picture could not be decoded;
    // nullopt when the file holds none.
    std::optional<PcxHeader> sourceHeader;
    int32_t writtenDepth = 0;  // the depth it was converted to; 0 before that step
    int32_t width = 0;         // of the finished picture, before the watermark
    int32_t height = 0;
    int64_t millis = 0;        // how long the conversion took
    // What the picture libraries said meanwhile, in one line ("" when
    // nothing); a failed file has it in its reason too.
    std::string libraryMessages;
    // The error number of the file operation that failed writing the output
    // (ENOSPC, EACCES, ...); 0 when the output was written or the picture
    // itself was the problem.
    int writeError = 0;
    // The read-back check of the output, when the run verifies.
    Verification verification;
    int32_t writtenPalette = 0;  // colours in the written picture's table; 0 without one
    std::string outputPronom;    // the output format's PRONOM identifier, "" when none is noted

    // The file fails with the reason; what was found out so far stays.
    void fail(std::string why) {
        converted = false;
        reason = std::move(why);
    }
    static ConvertOutcome failure(std::string why) {
        ConvertOutcome outcome;
        outcome.reason = std::move(why);
        return outcome;
    }
};

// The reason of a file abandoned because the run was interrupted by a signal.
inline constexpr const char* kInterrupted = "interrupted";

// Loads the file, runs every picture step of the plan, names the output (in
// the run's register, unless this thread defers its commits: then whoever
// puts the output in place names it) and writes it.
ConvertOutcome convertFile(const RunPlan& plan, const SourceFile& file, const FileSequence& sequence,
                           OutputNames& names);

// The parts of convertFile that a conversion into memory shares with it.
//
// The naming of the file in the sequence, before its picture steps.
FileNaming namingOf(const RunPlan& plan, const SourceFile& file, const FileSequence& sequence);
// The source picture of a file as read, with what the read found out.
struct LoadedSource {
    Bitmap picture;  // empty when the file holds none that can be decoded
    PcxFault fault = PcxFault::None;
    std::optional<PcxHeader> header;
};
// finished, when set, is told of the picture's rows as they are decoded
// (decodePcx).
LoadedSource loadSource(const SourceFile& file, const PcxRowsFinished& finished = {});
// The loaded picture after every picture step of the plan, the bit depth
// last: the outcome and the naming get its depths and finished size. Empty
// when a step fails; the outcome says why.
Bitmap finishedPicture(const RunPlan& plan, const SourceFile& file, FileNaming& naming, ConvertOutcome& outcome);
// The same with the file's source already read (by a caller that keeps it
// for several conversions): the file is not read again.
Bitmap finishedPicture(const RunPlan& plan, const SourceFile& file, LoadedSource source, FileNaming& naming,
                       ConvertOutcome& outcome);
// Where the output of the file goes: the plan's folder, the file's subfolder
// when kept, the name from the mask.
std::string outputPathOf(const RunPlan& plan, const SourceFile& file, const FileNaming& naming);
// The plan's format writes the finished picture (of the depth) through
// intoFile; path names the open file for encoders that open it themselves.
// With an outcome, the run's write: it records the output's identifier and
// palette, and with verification on the file must read back before it is
// published.
bool writeFinishedPicture(Bitmap bitmap, const RunPlan& plan, int32_t bitDepth,
                          const std::function<bool(const FileFiller&)>& intoFile, const std::string& path,
                          ConvertOutcome* outcome = nullptr);

}  // namespace pixalto
