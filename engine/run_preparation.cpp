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

OutputChoice chooseOutput(const ConversionSettings& settings, const std::string& outputExtension) {
    const OutputFormat* format = findOutputFormat(outputExtension);
    const auto bpp = bitDepthSettingOf(outputExtension);
    OutputChoice choice;
    choice.formatId = format ? format->formatId : 0;
    choice.targetBitDepth = bpp ? settings.*bpp : 0;
    choice.saveFlags = saveFlagsFor(settings, outputExtension);
    return choice;
}

}  // namespace pixalto
