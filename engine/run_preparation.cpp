#include "engine/run_preparation.h"

#include "core/format_catalogue.h"
#include "engine/pipeline.h"

namespace pixalto {

int32_t ConversionSettings::*bitDepthSettingOf(std::string_view outputExtension) {
    using S = ConversionSettings;
    struct Entry {
        std::string_view extension;
        int32_t S::*bpp;
    };
    static constexpr Entry table[] = {
        {"bmp", &S::bmpBpp}, {"dds", &S::ddsBpp}, {"exr", &S::exrBpp}, {"gif", &S::gifBpp},
        {"hdr", &S::hdrBpp}, {"ico", &S::icoBpp}, {"j2k", &S::j2kBpp}, {"jng", &S::jngBpp},
        {"jp2", &S::jp2Bpp}, {"jpg", &S::jpgBpp}, {"jxr", &S::jxrBpp}, {"pbm", &S::pbmBpp},
        {"pcx", &S::pcxBpp}, {"pfm", &S::pfmBpp}, {"pgm", &S::pgmBpp}, {"png", &S::pngBpp},
        {"ppm", &S::ppmBpp}, {"psd", &S::psdBpp}, {"tga", &S::tgaBpp}, {"tiff", &S::tiffBpp},
        {"wbmp", &S::wbmpBpp}, {"webp", &S::webpBpp}, {"xpm", &S::xpmBpp},
    };
    for (const Entry& e : table)
        if (e.extension == outputExtension) return e.bpp;
    return nullptr;
}

void prepareConversionRun(ConversionJob& job, const ConversionSettings& settings) {
    const OutputFormat* format = findOutputFormat(job.outputExtension);
    const auto bpp = bitDepthSettingOf(job.outputExtension);
    job.formatId = format ? format->formatId : 0;
    job.targetBitDepth = bpp ? settings.*bpp : 0;
    job.saveFlags = saveFlagsFor(settings, job.outputExtension);
    job.autoBitDepth = job.targetBitDepth == 0 ? 1 : 0;
}

}  // namespace pixalto
