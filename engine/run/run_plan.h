#pragma once
// The plan of a conversion run: everything worked out once before its first
// file. A plan never changes; the threads of a run share it, and two runs
// with plans of their own may convert in one process at the same time.
#include <cstdint>
#include <memory>
#include <string>

#include "core/conversion_settings.h"
#include "engine/formats/output_format.h"
#include "engine/run/run_request.h"

namespace pixalto {

struct RunPlan {
    ConversionSettings settings;  // the run's own copy
    std::string inputRoot;        // the request's folders, as checked
    std::string outputFolder;
    std::string outputExtension;
    const OutputFormatDescriptor* format = nullptr;  // nullptr for an extension that is no output format
    int32_t targetBitDepth = 0;  // 0: each file gets the automatic depth
    int32_t saveFlags = 0;
    bool automaticDepth = false;
    // The frame or the watermark lays colour on each picture: the automatic
    // depth then holds colour whatever depth the picture was read at.
    bool drawsColour = false;
    bool consoleRun = false;
    bool debug = false;
    // Each file's outcome goes into a journal record (which names the output's
    // exact variant, read from the written file).
    bool recordsOutputs = false;
    // A file's name or watermark depends on the files converted before it.
    bool orderDependent = false;
};

// The plan of a run of the settings for the request.
std::shared_ptr<const RunPlan> prepareRun(const ConversionSettings& settings, const RunRequest& request);

// One input file of a run, or one page of a multi-page (DCX) input: such a
// file is converted page by page, each page to an output of its own.
struct SourceFile {
    std::string path;
    std::string relativeFolder;  // below the input root, ending with "/", or ""
    int32_t page = 0;            // from 0, of pageCount
    int32_t pageCount = 0;       // pages of a DCX input; 0 for a PCX input
    int64_t size = 0;            // the bytes the progress counts for this file or page
};

// The values of a file that depend on the files converted before it. The
// worker hands them in and moves them on after each converted file.
struct FileSequence {
    int32_t fileCounter = 1;   // "%n%"
    int32_t randomNumber = 1;  // "%rnd%"
    // "%bpp%" of the watermark text: the run's depth; in automatic mode the
    // depth that the file before got (0 before the first).
    int32_t bitDepth = 0;
};

// A fresh sequence: counter 1 and a new random number.
FileSequence startFileSequence();

}  // namespace pixalto
