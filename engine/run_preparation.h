#pragma once
// What a conversion run works out once from the settings before its first
// file, the same for the console and the desktop.
#include <string_view>

#include "core/conversion_settings.h"

namespace pixalto {

// The bit-depth setting of an output format (bmpBpp for "bmp", ...), or
// nullptr for an extension that is no output format.
int32_t ConversionSettings::*bitDepthSettingOf(std::string_view outputExtension);

// Sets formatId, targetBitDepth, saveFlags and autoBitDepth of the job for
// its outputExtension.
void prepareConversionRun(ConversionJob& job, const ConversionSettings& settings);

}  // namespace pixalto
