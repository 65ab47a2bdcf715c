#include "engine/pipeline.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <exception>
#include <functional>
#include <new>
#include <system_error>
#include <utility>

#include "core/format_catalogue.h"
#include "engine/formats/tiff_colour_writer.h"
#include "engine/naming/filename_mask.h"
#include "engine/pcx/pcx_loader.h"
#include "engine/drawing/drawing_layer.h"
#include "engine/output_names.h"
#include "engine/save.h"
#include "engine/transforms/transforms.h"
#include "platform/interrupts.h"
#include "platform/paths.h"

namespace pixalto {

namespace {

// Icons are at most 128 by 128: a larger picture is squeezed to exactly that.
Bitmap limitIconSize(Bitmap bitmap, const std::string& outputExtension) {
    if (outputExtension != "ico" || (bitmap.width() <= 128 && bitmap.height() <= 128)) return bitmap;
    return bitmap.then([](FIBITMAP* dib) { return FreeImage_Rescale(dib, 128, 128, FILTER_BICUBIC); });
}

// The writing of one file: the plan's output format with the file's own
// depth and paths.
struct FileJob {
    const std::string& outputExtension;
    int32_t formatId = 0;
    int32_t saveFlags = 0;
    int32_t targetBitDepth = 0;
    std::string outputPath;
    std::string tempPath;
};

// The depth of the file: the plan's, or in automatic mode the one chosen for
// the picture, noted in the outcome.
Bitmap convertToTargetDepth(Bitmap bitmap, const RunPlan& plan, ConvertOutcome& outcome) {
    outcome.writtenDepth = plan.automaticDepth
                               ? automaticBitDepth(bitmap.get(), plan.outputExtension, outcome.sourceDepth)
                               : plan.targetBitDepth;
    return convertBitDepth(std::move(bitmap), outcome.writtenDepth, plan.outputExtension);
}

// Two of FreeImage's writers ignore part of the picture's description; the
// picture is put into the layout they assume before they get it.
void prepareForWriter(FIBITMAP* dib, const std::string& outputExtension) {
    if (outputExtension == "pfm") {
        // PFM rows are stored bottom row first; this writer stores the top row first.
        FreeImage_FlipVertical(dib);
    } else if (outputExtension == "pbm" && FreeImage_GetBPP(dib) == 1) {
        // A PBM bit of 1 is black; this writer stores the palette index as
        // it is, so index 1 must be the darker colour.
        RGBQUAD* palette = FreeImage_GetPalette(dib);
        const auto level = [](const RGBQUAD& c) { return c.rgbRed + c.rgbGreen + c.rgbBlue; };
        if (!palette || level(palette[1]) <= level(palette[0])) return;
        const unsigned bytes = FreeImage_GetLine(dib);
        for (unsigned y = 0; y < FreeImage_GetHeight(dib); ++y) {
            BYTE* line = FreeImage_GetScanLine(dib, static_cast<int>(y));
            for (unsigned x = 0; x < bytes; ++x) line[x] = static_cast<BYTE>(~line[x]);
        }
        std::swap(palette[0], palette[1]);
    }
}

bool saveOutput(Bitmap bitmap, FileJob& job, const ConversionSettings& settings) {
    const OutputFormat* format = findOutputFormat(job.outputExtension);
    if (!format) return false;
    if (format->writer == Writer::DevIL)
        return saveWithDevIL(std::move(bitmap), job.formatId, job.outputExtension == "dds", job.outputPath,
                             job.tempPath);
    if (job.outputExtension == "bmp" && job.targetBitDepth == 8 && settings.bmpColorTable == 1)
        return writeCompactPaletteBmp(bitmap.get(), job.formatId, job.saveFlags, job.outputPath, job.tempPath);
    if (job.outputExtension == "jxr") return saveJpegXr(bitmap.get(), job.outputPath, job.tempPath);
    const auto tiffModel = static_cast<TiffColourModel>(settings.tiffColorMode);
    if (job.outputExtension == "tiff" && tiffColourModelApplies(bitmap.get(), tiffModel))
        return saveTiffColourModel(bitmap.get(), tiffModel, job.saveFlags, job.outputPath, job.tempPath);
    prepareForWriter(bitmap.get(), job.outputExtension);
    return saveWithFreeImage(bitmap.get(), job.formatId, job.saveFlags, job.outputPath, job.tempPath);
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

// Fills the outcome; false (with its reason set) when the file fails.
bool convert(const RunPlan& plan, const SourceFile& file, const FileSequence& sequence, OutputNames& names,
             ConvertOutcome& outcome) {
    const auto fail = [&outcome](std::string why) {
        outcome.fail(std::move(why));
        return false;
    };
    const ConversionSettings& settings = plan.settings;
    PcxFault fault = PcxFault::None;
    Bitmap bitmap = loadPcx(file.path, &fault);
    outcome.sourceDepth = static_cast<int32_t>(bitmap.bpp());
    if (fault == PcxFault::Truncated) return fail("truncated");
    if (bitmap.width() == 0 || bitmap.height() == 0) return fail(loadFailureText(file.path));

    // The watermark's placeholders see the sequence's depth; the name's see
    // the file's own.
    FileNaming naming{file.path, plan.outputExtension, sequence.bitDepth, 0, 0, 0, sequence.randomNumber,
                      sequence.fileCounter};
    // Each step with what the user reads when it yields no picture.
    struct Step {
        std::function<Bitmap(Bitmap)> run;
        const char* failure;
    };
    std::string drawFailure;  // why the frame or the watermark could not be drawn
    const std::array<Step, 12> steps = {{
        {[&](Bitmap b) { return rotateImage(std::move(b), settings); }, "cannot rotate the picture"},
        {[&](Bitmap b) { return resizeImage(std::move(b), settings); }, "cannot resize the picture"},
        {[&](Bitmap b) { return limitIconSize(std::move(b), plan.outputExtension); }, "cannot resize the picture"},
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

    if (interrupted()) return fail(kInterrupted);

    naming.bitDepth = outcome.writtenDepth;
    FileJob job{plan.outputExtension, plan.formatId, plan.saveFlags, outcome.writtenDepth, {}, {}};
    const std::string folder = plan.outputFolder + (settings.keepSubfolders ? file.relativeFolder : std::string());
    job.outputPath = folder + expandFilenameMask(settings.filenameMask, naming);
    // A run on several threads names its outputs when it puts them in place,
    // in list order.
    const std::string refused = commitsDeferredOnThisThread() ? std::string() : names.claim(job.outputPath, file.path);
    outcome.outputPath = job.outputPath;
    if (!refused.empty()) return fail(refused);
    // The temporary file lives in the output's own folder, so the final
    // rename never crosses file systems.
    job.tempPath = folderPart(job.outputPath) + makeTempName() + "." + plan.outputExtension;
    clearSaveError();
    if (!saveOutput(std::move(bitmap), job, settings))
        return fail(interrupted() ? kInterrupted : saveFailureText(job.outputPath));
    outcome.converted = true;
    return true;
}

}  // namespace

ConvertOutcome convertFile(const RunPlan& plan, const SourceFile& file, const FileSequence& sequence,
                           OutputNames& names) {
    const auto started = std::chrono::steady_clock::now();
    ConvertOutcome outcome;
    try {
        convert(plan, file, sequence, names, outcome);
    } catch (const std::bad_alloc&) {
        outcome.fail("not enough memory");
    } catch (const std::exception& e) {
        // A step that gave up: this file fails, the run goes on.
        outcome.fail(e.what());
    }
    outcome.millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
    return outcome;
}

int saveFlagsFor(const ConversionSettings& s, const std::string& ext) {
    // Settings code -> flag, for the formats whose option is a list of choices.
    const auto pick = [](int code, std::initializer_list<int> flags) {
        return code >= 0 && code < static_cast<int>(flags.size()) ? flags.begin()[code] : 0;
    };
    if (ext == "bmp") return s.bmpCompression == 1 ? BMP_SAVE_RLE : 0;
    if (ext == "exr") return pick(s.exrCompression, {EXR_NONE, EXR_ZIP, EXR_PIZ, EXR_PXR24, EXR_B44});
    if (ext == "jpg")
        return s.jpgQuality |
               pick(s.jpgChroma,
                    {JPEG_SUBSAMPLING_444, JPEG_SUBSAMPLING_422, JPEG_SUBSAMPLING_420, JPEG_SUBSAMPLING_411}) |
               pick(s.jpgSaveAs, {0, JPEG_BASELINE, JPEG_OPTIMIZE, JPEG_PROGRESSIVE});
    if (ext == "jxr") return JXR_LOSSLESS;
    if (ext == "png")
        return pick(s.pngCompression,
                    {PNG_Z_NO_COMPRESSION, PNG_Z_BEST_SPEED, PNG_Z_DEFAULT_COMPRESSION, PNG_Z_BEST_COMPRESSION}) |
               (s.pngInterlaced ? PNG_INTERLACED : 0);
    if (ext == "tga") return s.tgaCompression == 1 ? TARGA_SAVE_RLE : 0;
    if (ext == "tiff")
        return pick(s.tiffCompression, {TIFF_NONE, TIFF_CCITTFAX3, TIFF_CCITTFAX4, TIFF_PACKBITS, TIFF_DEFLATE,
                                        TIFF_ADOBE_DEFLATE, TIFF_LZW, TIFF_JPEG, TIFF_LOGLUV}) |
               (s.tiffColorMode == 1 ? TIFF_CMYK : 0);
    if (ext == "webp") return s.webpQuality == 100 ? WEBP_LOSSLESS : s.webpQuality;
    return 0;
}

}  // namespace pixalto
