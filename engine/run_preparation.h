#pragma once
// What a conversion run works out from the settings for its output format,
// the same for the console and the desktop.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/conversion_settings.h"

namespace pixalto {

// The bit-depth setting of an output format (bmpBpp for "bmp", ...), or
// nullptr for an extension that is no output format.
int32_t ConversionSettings::*bitDepthSettingOf(std::string_view outputExtension);

// The output format's part of a run.
struct OutputChoice {
    int32_t formatId = 0;
    int32_t targetBitDepth = 0;  // 0: automatic
    int32_t saveFlags = 0;
};

// FreeImage id, bit depth and save flags of the output format for the settings.
OutputChoice chooseOutput(const ConversionSettings& settings, const std::string& outputExtension);

}  // namespace pixalto
