#pragma once
// The file date of an output: the input's, or the custom date.
#include "core/conversion_settings.h"

namespace pixalto {

// Sets the output's file date from fileTimestamp (ORIGINAL or CUSTOM).
void stampOutputDate(const ConversionJob& job, const ConversionSettings& settings);

}  // namespace pixalto
