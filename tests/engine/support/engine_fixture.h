#pragma once
// Shared set-up of the engine tests: settings and a run request for one
// output format, from which each conversion builds its plan, PCX pictures
// written into a temporary folder, and an independent decoder (ImageMagick,
// FreeImage where ImageMagick cannot read a format).
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include "core/conversion_settings.h"
#include "engine/inputs/input_file_list.h"
#include "engine/run/jobs.h"
#include "engine/output/output_names.h"
#include "engine/run/pipeline.h"
#include "engine/run/run_plan.h"
#include "tests/engine/pcx_samples.h"
#include "tests/support/run_outputs.h"
#include "tests/support/test_support.h"

namespace pixalto::test {

struct DecodedSize {
    int width = -1;
    int height = -1;
};

// The text in single quotes for the shell.
std::string quoted(const std::string& text);
// What the command prints on stdout; "" when it fails, unless evenOnFailure.
std::string commandOutput(const std::string& command, bool evenOnFailure = false);

// Width and height of the first picture of a file as ImageMagick (or
// GraphicsMagick) reads it.
DecodedSize imageMagickSize(const std::string& path, bool graphicsMagick = false);
// Its pixels as 8-bit RGB, top row first ("" when it cannot be read).
std::string imageMagickRgb(const std::string& path, bool graphicsMagick = false);
// The pixels of a PCX file as netpbm's pcxtoppm decodes it, top row first.
std::string netpbmPcxRgb(const std::string& path);
// Width and height as FreeImage reads it, for formats ImageMagick lacks.
DecodedSize freeImageSize(const std::string& path);

// A PCX test picture of 1 (one plane), 4 (four planes), 8 or 24 bits.
PcxPicture pictureOfDepth(int depth, unsigned width, unsigned height);

// Runs the action with writes past `bytes` of any file failing as on a full
// disk (a file-size limit, with the signal it raises ignored).
void withFileSizeLimit(uint64_t bytes, const std::function<void()>& action);

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    // Makes the extension the request's output format, with the format's
    // depth setting (0: automatic).
    void chooseFormat(const std::string& extension, int bitDepth = 0);
    // Writes a PCX file below the input folder and returns its path.
    std::string writeInput(const std::string& relativePath, const std::string& bytes);
    // The plan of the settings and the request as they are now.
    std::shared_ptr<const RunPlan> plan() const { return prepareRun(settings_, request_); }
    // Converts one file (no subfolder) through the pipeline with a fresh
    // plan and the test's sequence and output names; outcome_ tells how.
    bool convert(const std::string& inputPath);
    // Offers a file to the add-file rule (subfolders below request_.inputRoot).
    bool queue(const std::string& path);
    // Scans request_.inputRoot into the list as the console does.
    void scanInput();
    // Runs the conversion worker over the list with a fresh plan on a thread
    // of its own, waits for it and returns the number converted.
    int32_t runWorker(const ConversionFailureHook& onFailure = {});
    // The same without waiting: join the thread, then read progress().
    std::thread startWorker(const ConversionFailureHook& onFailure = {});
    WorkerProgress progress() const { return control_.snapshot(); }

    TempDir dir_;
    ConversionSettings settings_;
    RunRequest request_;
    InputFileList inputs_;
    FileSequence sequence_;
    OutputNames names_{inputs_};
    JobControl control_;
    ConvertOutcome outcome_;
    std::shared_ptr<const RunPlan> workerPlan_;
    std::string inputFolder_;
    std::string outputFolder_;
};

}  // namespace pixalto::test
