#include "engine/pipeline.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <exception>
#include <functional>
#include <new>
#include <system_error>
#include <utility>

#include "core/format_catalogue.h"
#include "engine/formats/tiff_colour_writer.h"
#include "engine/naming/filename_mask.h"
#include "engine/pcx/pcx_loader.h"
#include "engine/drawing_layer.h"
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

Bitmap convertToTargetDepth(Bitmap bitmap, ConversionJob& job) {
    if (job.autoBitDepth) job.targetBitDepth = automaticBitDepth(bitmap.get(), job.outputExtension, job.sourceBitDepth);
    return convertBitDepth(std::move(bitmap), job.targetBitDepth, job.outputExtension);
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

bool saveOutput(Bitmap bitmap, ConversionJob& job, const ConversionSettings& settings) {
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

ConvertOutcome convert(ConversionJob& job, const ConversionSettings& settings) {
    PcxFault fault = PcxFault::None;
    Bitmap bitmap = loadPcx(job.inputPath, &fault);
    job.sourceBitDepth = static_cast<int32_t>(bitmap.bpp());
    if (fault == PcxFault::Truncated) return ConvertOutcome::failure("truncated");
    if (bitmap.width() == 0 || bitmap.height() == 0) return ConvertOutcome::failure(loadFailureText(job.inputPath));

    // Each step with what the user reads when it yields no picture.
    struct Step {
        std::function<Bitmap(Bitmap)> run;
        const char* failure;
    };
    std::string drawFailure;  // why the frame or the watermark could not be drawn
    const std::array<Step, 12> steps = {{
        {[&](Bitmap b) { return rotateImage(std::move(b), settings); }, "cannot rotate the picture"},
        {[&](Bitmap b) { return resizeImage(std::move(b), settings); }, "cannot resize the picture"},
        {[&](Bitmap b) { return limitIconSize(std::move(b), job.outputExtension); }, "cannot resize the picture"},
        {[&](Bitmap b) { return flipImage(std::move(b), settings); }, "cannot flip the picture"},
        {[&](Bitmap b) { return correctColors(std::move(b), settings); }, "cannot correct the colours"},
        {[&](Bitmap b) { return convertToGreyscale(std::move(b), settings); }, "cannot make the picture grey"},
        {[&](Bitmap b) { return applyThreshold(std::move(b), settings); }, "cannot apply the threshold"},
        {[&](Bitmap b) { return applyDither(std::move(b), settings); }, "cannot dither the picture"},
        {[&](Bitmap b) { return drawFrame(std::move(b), settings, &drawFailure); }, "cannot draw the frame"},
        {[&](Bitmap b) {
             job.resultWidth = static_cast<int32_t>(b.width());
             job.resultHeight = static_cast<int32_t>(b.height());
             job.frameNumber = 1;
             return b;
         },
         ""},
        {[&](Bitmap b) { return drawWatermark(std::move(b), settings, job, &drawFailure); }, "cannot draw the watermark"},
        {[&](Bitmap b) { return convertToTargetDepth(std::move(b), job); }, "cannot convert the bit depth"},
    }};
    for (const Step& step : steps) {
        bitmap = step.run(std::move(bitmap));
        if (!bitmap) return ConvertOutcome::failure(drawFailure.empty() ? step.failure : drawFailure);
    }

    if (interrupted()) return ConvertOutcome::failure(kInterrupted);

    const std::string folder = job.outputFolder + (settings.keepSubfolders ? job.relativeFolder : std::string());
    job.outputPath = folder + expandFilenameMask(job, settings);
    // A run on several threads names its outputs when it puts them in place,
    // in list order.
    if (!commitsDeferredOnThisThread()) {
        const std::string refused = claimOutputName(job);
        if (!refused.empty()) return ConvertOutcome::failure(refused);
    }
    // The temporary file lives in the output's own folder, so the final
    // rename never crosses file systems.
    job.tempPath = folderPart(job.outputPath) + makeTempName() + "." + job.outputExtension;
    clearSaveError();
    if (!saveOutput(std::move(bitmap), job, settings))
        return ConvertOutcome::failure(interrupted() ? kInterrupted : saveFailureText(job.outputPath));
    return ConvertOutcome::success();
}

}  // namespace

ConvertOutcome convertFile(ConversionJob& job, const ConversionSettings& settings) {
    try {
        return convert(job, settings);
    } catch (const std::bad_alloc&) {
        return ConvertOutcome::failure("not enough memory");
    } catch (const std::exception& e) {
        // A step that gave up: this file fails, the run goes on.
        return ConvertOutcome::failure(e.what());
    }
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
