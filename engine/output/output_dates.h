#pragma once
// The file date of an output: the input's, or the custom date.
#include <string>

#include "core/conversion_settings.h"

namespace pixalto {

// Sets the output's file date from fileTimestamp (ORIGINAL: the input's;
// CUSTOM: customTimestamp).
void stampOutputDate(const std::string& inputPath, const std::string& outputPath, const ConversionSettings& settings);

}  // namespace pixalto
