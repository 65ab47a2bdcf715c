// Runs are values: two plans with different settings converting at the same
// time in one process write the same bytes as each does alone.
#include <cstdlib>
#include <filesystem>
#include <map>
#include <thread>

#include "engine/inputs/input_file_list.h"
#include "engine/run/jobs.h"
#include "engine/run/run_plan.h"
#include "tests/engine/support/engine_fixture.h"

namespace fs = std::filesystem;

namespace pixalto::test {
namespace {

class ConcurrentRuns : public EngineTest {
protected:
    void TearDown() override {
        ::unsetenv("PIXALTO_THREADS");
        EngineTest::TearDown();
    }

    struct Run {
        ConversionSettings settings;
        RunRequest request;
    };

    // Grey, halved, automatic depth, named after the file: PNG.
    Run greyHalves() const {
        Run r{settings_, request_};
        r.settings.doImageResize = 1;
        r.settings.imageWidth = r.settings.imageHeight = 50;
        r.settings.imageWidthUnit = r.settings.imageHeightUnit = 1;  // percent
        r.settings.doImageGreyscale = 1;
        r.settings.pngCompression = 3;
        r.request.outputExtension = "png";
        return r;
    }

    // Turned, flipped and brighter, 8 bits with a compact colour table: BMP,
    // with a mask of its own and the subfolders left out.
    Run brightEights() const {
        Run r{settings_, request_};
        r.settings.doImageRotation = 1;
        r.settings.imageRotation = 90;
        r.settings.doImageFlipHorizontal = 1;
        r.settings.doImageColorCorrection = 1;
        r.settings.imageBrightness = 30;
        r.settings.bmpBpp = 8;
        r.settings.bmpColorTable = 1;
        r.settings.keepSubfolders = 0;
        r.settings.filenameMask = "%filename[u]%-%width%x%height%.%ext%";
        r.request.outputExtension = "bmp";
        return r;
    }

    // Runs the worker with the run's own plan into the folder; returns the count.
    int32_t convertInto(const Run& run, const std::string& folder) {
        fs::create_directories(folder);
        RunRequest request = run.request;
        request.outputFolder = folder;
        const std::shared_ptr<const RunPlan> plan = prepareRun(run.settings, request);
        JobControl control;
        FileSequence sequence = startFileSequence();
        runJobAndWait(control, [&](JobControl& own) { runConversionWorker(own, *plan, inputs_, sequence); });
        return control.snapshot().resultCount;
    }
};

TEST_F(ConcurrentRuns, TwoPlansAtOnceWriteWhatEachWritesAlone) {
    request_.inputRoot = inputFolder_;
    for (int i = 0; i < 12; ++i) {
        const int depth = i % 3 == 0 ? 1 : i % 3 == 1 ? 8 : 24;
        writeInput((i % 2 ? "sub/p" : "p") + std::to_string(i) + ".pcx",
                   encodePcx(pictureOfDepth(depth, 120 + 8 * i, 90 + 4 * i)));
    }
    scanInput();
    ASSERT_EQ(inputs_.size(), 12u);
    const Run grey = greyHalves(), bright = brightEights();

    for (const char* threads : {"1", "3"}) {
        SCOPED_TRACE(std::string(threads) + " threads a run");
        ::setenv("PIXALTO_THREADS", threads, 1);
        const std::string root = (dir_.path() / ("t" + std::string(threads))).string() + "/";
        ASSERT_EQ(convertInto(grey, root + "grey-alone/"), 12);
        ASSERT_EQ(convertInto(bright, root + "bright-alone/"), 12);

        int32_t greyTogether = 0, brightTogether = 0;
        std::thread other([&] { brightTogether = convertInto(bright, root + "bright-together/"); });
        greyTogether = convertInto(grey, root + "grey-together/");
        other.join();
        EXPECT_EQ(greyTogether, 12);
        EXPECT_EQ(brightTogether, 12);

        const auto greyAlone = filesBelow(root + "grey-alone/");
        const auto brightAlone = filesBelow(root + "bright-alone/");
        EXPECT_EQ(greyAlone.size(), 12u);
        EXPECT_EQ(greyAlone.count("sub/p1.png"), 1u) << "the grey run keeps the subfolders";
        EXPECT_EQ(brightAlone.size(), 12u);
        EXPECT_EQ(brightAlone.count("P0-90x120.bmp"), 1u) << "the bright run turns and names by its own mask";
        EXPECT_TRUE(filesBelow(root + "grey-together/") == greyAlone);
        EXPECT_TRUE(filesBelow(root + "bright-together/") == brightAlone);
    }
}

}  // namespace
}  // namespace pixalto::test
