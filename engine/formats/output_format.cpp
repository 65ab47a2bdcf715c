#include "engine/formats/output_format.h"

#include "core/ascii_case.h"

namespace pixalto {

const OutputFormatDescriptor* outputFormatFor(std::string_view extension) {
    for (const OutputFormatDescriptor* f : outputFormats())
        if (extension == f->extension) return f;
    return nullptr;
}

const std::vector<std::string>& outputExtensions() {
    static const std::vector<std::string> list = [] {
        std::vector<std::string> out;
        for (const OutputFormatDescriptor* f : outputFormats()) out.emplace_back(f->extension);
        return out;
    }();
    return list;
}

std::vector<int> allowedDepthList(std::string_view extension) {
    const OutputFormatDescriptor* f = outputFormatFor(extension);
    return f ? f->depths : std::vector<int>();
}

bool isBitDepthAllowed(std::string_view extension, int depth) {
    if (depth == 0) return true;
    for (int d : allowedDepthList(extension))
        if (d == depth) return true;
    return false;
}

int chooseAutoBitDepth(std::string_view extension, int sourceDepth) {
    return firstDepthHolding(allowedDepthList(extension), sourceDepth);
}

std::string outputFormatLabel(std::string_view extension) {
    const OutputFormatDescriptor* f = outputFormatFor(extension);
    std::string label = upperAscii(extension);
    if (f) label += std::string(" (") + f->description + ")";
    return label;
}

int32_t ConversionSettings::*bitDepthSettingOf(std::string_view extension) {
    const OutputFormatDescriptor* f = outputFormatFor(extension);
    if (!f || f->options.empty()) return nullptr;
    const auto* field = std::get_if<int32_t ConversionSettings::*>(&f->options.front());
    return field ? *field : nullptr;
}

int saveFlagsFor(const ConversionSettings& settings, std::string_view extension) {
    const OutputFormatDescriptor* f = outputFormatFor(extension);
    return f && f->saveFlags ? f->saveFlags(settings) : 0;
}

int automaticBitDepth(FIBITMAP* dib, const OutputFormatDescriptor& format, int sourceDepth) {
    return automaticBitDepth(dib, format.depths, format.depthRules, sourceDepth);
}

}  // namespace pixalto
