#pragma once
// The output subfolders that keep an input's place below its root.
#include "core/conversion_settings.h"

namespace pixalto {

// Creates job.outputFolder + job.relativeFolder, part by part.
void makeOutputSubfoldersFor(const ConversionJob& job);

}  // namespace pixalto
