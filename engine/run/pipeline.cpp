#include "engine/run/pipeline.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <functional>
#include <new>
#include <system_error>
#include <utility>

#include "engine/naming/filename_mask.h"
#include "engine/pcx/pcx_loader.h"
#include "engine/run/job_control.h"
#include "engine/run/source_pages.h"
#include "engine/drawing/drawing_layer.h"
#include "engine/formats/library_messages.h"
#include "engine/output/output_names.h"
#include "engine/output/save.h"
#include "engine/output/verified_write.h"
#include "engine/transforms/transforms.h"
#include "platform/interrupts.h"
#include "platform/paths.h"
#include "platform/temp_files.h"

namespace pixalto {

namespace {

// The writing of one file: the plan's output format with the file's own
// depth and paths.
struct FileJob {
    int32_t targetBitDepth = 0;
    std::string outputPath;
    std::string tempPath;
    std::string inputPath;  // which the output never replaces
};

// The format's own picture step after resizing, if it has one.
Bitmap fitToFormat(Bitmap bitmap, const OutputFormatDescriptor* format) {
    return format && format->fitPicture ? format->fitPicture(std::move(bitmap)) : std::move(bitmap);
}

// The depth of the file: the plan's, or in automatic mode the one chosen for
// the picture, noted in the outcome. Automatic mode holds the depth the
// picture was read at, and colour when the frame or the watermark drew it.
Bitmap convertToTargetDepth(Bitmap bitmap, const RunPlan& plan, ConvertOutcome& outcome) {
    constexpr int32_t kColourDepth = 24;
    const int32_t held = plan.drawsColour ? std::max(outcome.sourceDepth, kColourDepth) : outcome.sourceDepth;
    if (plan.automaticDepth)
        outcome.writtenDepth = plan.format ? automaticBitDepth(bitmap.get(), *plan.format, held) : 0;
    else
        outcome.writtenDepth = plan.targetBitDepth;
    return convertBitDepth(std::move(bitmap), outcome.writtenDepth,
                           plan.format ? plan.format->depthRules : DepthRules{});
}

// The format's writer fills a temporary file that takes the output's name
// once it is complete (and, with verification on, once it reads back).
// Without verification the file has no name at all until then: it costs
// the folder one entry instead of a temporary one renamed. The read-back
// opens the file by a name its libraries recognise, so it keeps the named
// temporary file.
bool saveOutput(Bitmap bitmap, FileJob& job, const RunPlan& plan, ConvertOutcome& outcome) {
    int unnamed = plan.settings.verifyOutputs ? -1 : openUnnamedOutput(job.outputPath);
    if (unnamed >= 0) job.tempPath = unnamedFilePath(unnamed);
    const std::function<bool(const FileFiller&)> intoFile = [&job, &unnamed](const FileFiller& fill) {
        if (unnamed < 0) return writeThroughTempFile(job.outputPath, job.tempPath, fill, job.inputPath);
        const int taken = std::exchange(unnamed, -1);
        return writeThroughUnnamedFile(job.outputPath, taken, job.tempPath, fill, job.inputPath);
    };
    const bool saved =
        writeFinishedPicture(std::move(bitmap), plan, job.targetBitDepth, intoFile, job.tempPath, &outcome);
    // A writer that gave up before it wrote anything leaves the file unused.
    if (unnamed >= 0) closeUnnamedOutput(unnamed);
    return saved;
}

// Reads the first and the last bytes of the filled file (its handle, or
// the same file filled by name) without moving its position.
bool readFileEnds(std::FILE* file, std::string& head, std::string& tail) {
    if (std::fflush(file) != 0) return false;
    const int fd = streamDescriptor(file);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) return false;
    const auto size = static_cast<size_t>(st.st_size);
    const auto readAt = [fd](std::string& out, size_t length, size_t at) {
        out.assign(length, '\0');
        const ssize_t got = ::pread(fd, out.data(), length, static_cast<off_t>(at));
        out.resize(got > 0 ? static_cast<size_t>(got) : 0);
    };
    readAt(head, std::min(size, kWrittenHeadBytes), 0);
    readAt(tail, std::min(size, kWrittenTailBytes), size - std::min(size, kWrittenTailBytes));
    return true;
}

std::string systemErrorText(int error) { return std::error_code(error, std::generic_category()).message(); }

// Why a file that yields no picture was not loaded, as far as the file
// system tells.
std::string loadFailureText(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return "cannot read the file: " + systemErrorText(errno);
    if (S_ISDIR(st.st_mode)) return "is a folder";
    if (st.st_size == 0) return "empty file";
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return "cannot read the file: " + systemErrorText(errno);
    ::close(fd);
    return "not a PCX picture";
}

// A page of a multi-page input says which page failed.
std::string pageNote(const SourceFile& file) {
    return file.pageCount > 0
               ? " (page " + std::to_string(file.page + 1) + " of " + std::to_string(file.pageCount) + ")"
               : std::string();
}

}  // namespace

FileNaming namingOf(const RunPlan& plan, const SourceFile& file, const FileSequence& sequence) {
    // The watermark's placeholders see the sequence's depth; the name's see
    // the file's own.
    return FileNaming{file.path, plan.outputExtension, sequence.bitDepth, 0, 0, 0, sequence.randomNumber,
                      sequence.fileCounter, file.page, file.pageCount};
}

std::string outputPathOf(const RunPlan& plan, const SourceFile& file, const FileNaming& naming) {
    const std::string folder =
        plan.outputFolder + (plan.settings.keepSubfolders ? file.relativeFolder : std::string());
    return folder + expandFilenameMask(plan.settings.filenameMask, naming);
}

bool writeFinishedPicture(Bitmap bitmap, const RunPlan& plan, int32_t bitDepth,
                          const std::function<bool(const FileFiller&)>& intoFile, const std::string& path,
                          ConvertOutcome* outcome) {
    const OutputFormatDescriptor* format = plan.format;
    if (!format || !format->write) return false;
    if (format->beforeWrite) format->beforeWrite(bitmap.get());
    // A format whose identifier depends on the variant written reads it
    // from the ends of the filled file, before the file is put in place;
    // only a run that records its outputs needs it.
    std::string head;
    std::string tail;
    const std::function<bool(const FileFiller&)> notingEnds = [&](const FileFiller& fill) {
        return intoFile([&](std::FILE* file) { return fill(file) && readFileEnds(file, head, tail); });
    };
    const bool notes = outcome && format->pronomOf && plan.recordsOutputs;
    const WriteJob write{plan.settings, format->formatId, plan.saveFlags, bitDepth, notes ? notingEnds : intoFile,
                         path};
    if (!outcome) return format->write(std::move(bitmap), write);
    outcome->writtenPalette = bitmap.bpp() <= 8 ? static_cast<int32_t>(FreeImage_GetColorsUsed(bitmap.get())) : 0;
    const bool written = plan.settings.verifyOutputs
                             ? writeVerified(std::move(bitmap), *format, write, outcome->verification)
                             : format->write(std::move(bitmap), write);
    outcome->outputPronom = notes ? format->pronomOf({head, tail}) : format->pronom;
    return written;
}

LoadedSource loadSource(const SourceFile& file, const PcxRowsFinished& finished) {
    LoadedSource source;
    source.picture = loadSourcePicture(file, &source.fault, &source.header, finished);
    return source;
}

Bitmap finishedPicture(const RunPlan& plan, const SourceFile& file, FileNaming& naming, ConvertOutcome& outcome) {
    return finishedPicture(plan, file, loadSource(file), naming, outcome);
}

Bitmap finishedPicture(const RunPlan& plan, const SourceFile& file, LoadedSource source, FileNaming& naming,
                       ConvertOutcome& outcome) {
    const std::string page = pageNote(file);
    const auto fail = [&outcome, &page](std::string why) {
        outcome.fail(std::move(why) + page);
        return Bitmap();
    };
    const ConversionSettings& settings = plan.settings;
    Bitmap bitmap = std::move(source.picture);
    outcome.sourceHeader = std::move(source.header);
    outcome.sourceDepth = static_cast<int32_t>(bitmap.bpp());
    if (source.fault == PcxFault::Truncated) return fail("truncated");
    if (bitmap.width() == 0 || bitmap.height() == 0) return fail(loadFailureText(file.path));

    // Each step with what the user reads when it yields no picture.
    struct Step {
        std::function<Bitmap(Bitmap)> run;
        const char* failure;
    };
    std::string drawFailure;  // why the frame or the watermark could not be drawn
    const std::array<Step, 12> steps = {{
        {[&](Bitmap b) { return rotateImage(std::move(b), settings); }, "cannot rotate the picture"},
        {[&](Bitmap b) { return resizeImage(std::move(b), settings); }, "cannot resize the picture"},
        {[&](Bitmap b) { return fitToFormat(std::move(b), plan.format); }, "cannot resize the picture"},
        {[&](Bitmap b) { return flipImage(std::move(b), settings); }, "cannot flip the picture"},
        {[&](Bitmap b) { return correctColors(std::move(b), settings); }, "cannot correct the colours"},
        {[&](Bitmap b) { return convertToGreyscale(std::move(b), settings); }, "cannot make the picture grey"},
        {[&](Bitmap b) { return applyThreshold(std::move(b), settings); }, "cannot apply the threshold"},
        {[&](Bitmap b) { return applyDither(std::move(b), settings); }, "cannot dither the picture"},
        {[&](Bitmap b) { return drawFrame(std::move(b), settings, &drawFailure); }, "cannot draw the frame"},
        {[&](Bitmap b) {
             outcome.width = naming.width = static_cast<int32_t>(b.width());
             outcome.height = naming.height = static_cast<int32_t>(b.height());
             naming.frame = 1;
             return b;
         },
         ""},
        {[&](Bitmap b) { return drawWatermark(std::move(b), settings, naming, &drawFailure); },
         "cannot draw the watermark"},
        {[&](Bitmap b) { return convertToTargetDepth(std::move(b), plan, outcome); }, "cannot convert the bit depth"},
    }};
    for (const Step& step : steps) {
        bitmap = step.run(std::move(bitmap));
        if (!bitmap) return fail(drawFailure.empty() ? step.failure : drawFailure);
    }
    naming.bitDepth = outcome.writtenDepth;
    return bitmap;
}

namespace {

// Fills the outcome; false (with its reason set) when the file fails.
bool convert(const RunPlan& plan, const SourceFile& file, const FileSequence& sequence, OutputNames& names,
             ConvertOutcome& outcome) {
    const std::string page = pageNote(file);
    const auto fail = [&outcome, &page](std::string why) {
        outcome.fail(std::move(why) + page);
        return false;
    };
    FileNaming naming = namingOf(plan, file, sequence);
    Bitmap bitmap = finishedPicture(plan, file, naming, outcome);
    if (!bitmap) return false;

    if (interrupted()) return fail(kInterrupted);

    FileJob job{outcome.writtenDepth, {}, {}, file.path};
    job.outputPath = outputPathOf(plan, file, naming);
    // A run on several threads names its outputs when it puts them in place,
    // in list order.
    const std::string refused = commitsDeferredOnThisThread() ? std::string() : names.claim(job.outputPath, file.path, file.page);
    outcome.outputPath = job.outputPath;
    if (!refused.empty()) return fail(refused);
    // The temporary file lives in the output's own folder, so the final
    // rename never crosses file systems.
    job.tempPath = folderPart(job.outputPath) + makeTempName() + "." + plan.outputExtension;
    clearSaveError();
    if (!saveOutput(std::move(bitmap), job, plan, outcome)) {
        outcome.writeError = lastSaveError();
        if (interrupted()) return fail(kInterrupted);
        return fail(outcome.verification.reason.empty() ? saveFailureText(job.outputPath)
                                                        : outcome.verification.reason);
    }
    outcome.converted = true;
    return true;
}

}  // namespace

ConvertOutcome convertFile(const RunPlan& plan, const SourceFile& file, const FileSequence& sequence,
                           OutputNames& names) {
    const int64_t started = steadyClockMillis();
    ConvertOutcome outcome;
    LibraryMessages messages;
    try {
        convert(plan, file, sequence, names, outcome);
    } catch (const std::bad_alloc&) {
        outcome.fail("not enough memory");
    } catch (const std::exception& e) {
        // A step that gave up: this file fails, the run goes on.
        outcome.fail(e.what());
    }
    outcome.libraryMessages = messages.summary();
    if (!outcome.converted && !outcome.libraryMessages.empty())
        outcome.reason += " (" + outcome.libraryMessages + ")";
    outcome.millis = steadyClockMillis() - started;
    return outcome;
}

}  // namespace pixalto
