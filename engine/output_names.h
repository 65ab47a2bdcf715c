#pragma once
// The names a conversion run gives its outputs: no two files of one run end
// in the same output, and no output is written over an input of the run.
#include <string>

#include "core/conversion_settings.h"

namespace pixalto {

// Forgets the names given so far; the worker calls it before its first file.
void startOutputNames();

// Gives job.outputPath its final name for this run: the name as worked out,
// or, when an earlier file of the run got that name, the name with "-2",
// "-3", ... before its extension. An output left by an earlier run keeps
// being replaced. Returns why the output must not be written ("" when it
// may): its path is its own input or another input of the run.
std::string claimOutputName(ConversionJob& job);

// "x.png" with "-2" before the extension: "x-2.png" ("x-2" without one).
std::string numberedName(const std::string& path, int number);

}  // namespace pixalto
