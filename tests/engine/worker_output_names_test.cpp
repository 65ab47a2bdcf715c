// Output names within one run: no output is written over an input of the
// run, and files whose outputs get one name are numbered, on one thread and
// on several alike.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "engine/inputs/input_file_list.h"
#include "engine/run/jobs.h"
#include "engine/output/output_names.h"
#include "tests/engine/support/engine_fixture.h"

namespace fs = std::filesystem;

namespace pixalto::test {
namespace {

// Fixture for output naming: each run picks its thread count through PIXALTO_THREADS, which
// TearDown unsets so a later test never starts with the count left here.
class OutputNames : public EngineTest {
protected:
    void TearDown() override {
        ::unsetenv("PIXALTO_THREADS");
        EngineTest::TearDown();
    }

    // What one run gives back: the worker's converted count and each reported failure keyed by
    // input path, a second report for one path overwriting the first.
    struct Run {
        int32_t converted = 0;
        std::map<std::string, std::string> failures;  // input -> reason
    };

    // The variable is set, overwriting any earlier value, before runWorker is called, so the
    // worker sees the count asked for; the callback fills this run's own failures map.
    Run runWithThreads(const char* threads) {
        ::setenv("PIXALTO_THREADS", threads, 1);
        Run r;
        r.converted =
            runWorker([&r](const std::string& path, const std::string& reason) { r.failures[path] = reason; });
        return r;
    }
};

// The number goes before the last dot of the file name only: "x.tar.gz" with 3 gives "x.tar-3.gz",
// a dot in a folder name ("/o.d") is ignored, and a name that is only ".png" counts as having no
// extension, giving ".png-2".
TEST_F(OutputNames, NumberedNameGoesBeforeTheExtension) {
    EXPECT_EQ(numberedName("/o/x.png", 2), "/o/x-2.png");
    EXPECT_EQ(numberedName("/o/x.tar.gz", 3), "/o/x.tar-3.gz");
    EXPECT_EQ(numberedName("/o/noext", 2), "/o/noext-2");
    EXPECT_EQ(numberedName("/o.d/noext", 2), "/o.d/noext-2");
    EXPECT_EQ(numberedName("/o/.png", 2), "/o/.png-2");
}

// With the output folder set to the input folder and PCX chosen, each output path equals its input
// path, so all three files must fail and the folder must stay byte for byte as before, on one
// thread and on two.
TEST_F(OutputNames, AnOutputOverItsOwnInputIsNeverWritten) {
    // PCX into the pictures' own folder: every output would be its input.
    request_.outputFolder = inputFolder_;
    request_.inputRoot = inputFolder_;
    chooseFormat("pcx");
    for (const char* name : {"a.pcx", "b.pcx", "sub/c.pcx"})
        queue(writeInput(name, encodePcx(pictureOfDepth(24, 20, 10))));
    const auto originals = filesBelow(inputFolder_);
    for (const char* threads : {"1", "2"}) {
        const Run r = runWithThreads(threads);
        EXPECT_EQ(r.converted, 0) << threads;
        EXPECT_TRUE(filesBelow(inputFolder_) == originals) << threads << ": an original changed or a file was added";
        ASSERT_EQ(r.failures.size(), 3u) << threads;
        for (const auto& [input, reason] : r.failures) EXPECT_EQ(reason, "output would replace its own input");
    }
}

TEST_F(OutputNames, AnOutputThatIsItsInputUnderAnotherNameIsNeverWritten) {
    // The output folder is a link to the pictures' folder: the output paths
    // differ from the inputs' as spelled, yet name the inputs themselves.
    const std::string linked = outputFolder_ + "linked";
    // The link makes the output paths differ from the inputs as strings while naming the same
    // files, so only a check on the files themselves, not on their spelling, can catch it.
    fs::create_directory_symlink(inputFolder_, linked);
    request_.outputFolder = linked + "/";
    chooseFormat("pcx");
    for (const char* name : {"a.pcx", "b.pcx"}) queue(writeInput(name, encodePcx(pictureOfDepth(24, 20, 10))));
    const auto originals = filesBelow(inputFolder_);
    for (const char* threads : {"1", "2"}) {
        const Run r = runWithThreads(threads);
        EXPECT_EQ(r.converted, 0) << threads;
        EXPECT_TRUE(filesBelow(inputFolder_) == originals) << threads << ": an original changed or a file was left";
        EXPECT_EQ(unnamedFilesHeldIn(inputFolder_), 0) << threads;
        ASSERT_EQ(r.failures.size(), 2u) << threads;
        for (const auto& [input, reason] : r.failures) EXPECT_EQ(reason, "output would replace its own input");
    }
}

TEST_F(OutputNames, AReplacedOutputKeepsItsPermissions) {
    settings_.keepSubfolders = 0;
    for (const char* name : {"a.pcx", "b.pcx", "c.pcx"}) queue(writeInput(name, encodePcx(pictureOfDepth(24, 9, 5))));
    for (const char* threads : {"1", "2"}) {
        // Rewritten before each round because the previous run replaced a.png; mode 0600 is the
        // value the replaced output must still carry.
        writeFile(outputFolder_ + "a.png", "older");
        ::chmod((outputFolder_ + "a.png").c_str(), 0600);
        EXPECT_EQ(runWithThreads(threads).converted, 3) << threads;
        EXPECT_EQ(imageMagickSize(outputFolder_ + "a.png").width, 9) << threads;
        EXPECT_EQ(fs::status(outputFolder_ + "a.png").permissions(), fs::perms::owner_read | fs::perms::owner_write)
            << threads;
    }
}

// The mask names every output b.pcx in the input folder: a.pcx would land on the input b.pcx and
// fails with that reason, while b.pcx, whose output name is its own and was already given to a, is
// numbered to b-2.pcx and written.
TEST_F(OutputNames, AnOutputOverAnotherInputOfTheRunIsNotWrittenEither) {
    request_.outputFolder = inputFolder_;
    chooseFormat("pcx");
    settings_.filenameMask = "b.%ext%";
    const std::string a = writeInput("a.pcx", encodePcx(pictureOfDepth(24, 20, 10)));
    const std::string b = writeInput("b.pcx", encodePcx(pictureOfDepth(8, 12, 12)));
    queue(a);
    queue(b);
    const auto originals = filesBelow(inputFolder_);
    for (const char* threads : {"1", "2"}) {
        // Removed each round so the numbered output is written by this run, not left by the
        // previous one.
        fs::remove(inputFolder_ + "b-2.pcx");
        const Run r = runWithThreads(threads);
        EXPECT_EQ(r.failures.at(a), "output would replace the input " + b) << threads;
        // b.pcx is its own output's name, already given to a.pcx: numbered.
        EXPECT_EQ(r.converted, 1) << threads;
        EXPECT_EQ(readFile(inputFolder_ + "a.pcx"), originals.at("a.pcx"));
        EXPECT_EQ(readFile(inputFolder_ + "b.pcx"), originals.at("b.pcx"));
        EXPECT_EQ(imageMagickSize(inputFolder_ + "b-2.pcx").width, 12) << threads;
    }
}

TEST_F(OutputNames, OutputsThatShareANameAreNumberedInListOrderOnAnyThreadCount) {
    settings_.keepSubfolders = 0;
    // With subfolders dropped, the first three inputs all map to x.png; their widths 11, 12 and 13
    // show which one got x.png, x-2.png and x-3.png, so the order checked is the list order
    // whatever thread finishes first.
    const std::pair<const char*, unsigned> inputs[] = {{"sub/x.pcx", 11}, {"x.PCX", 12}, {"x.pcx", 13}, {"y.pcx", 14}};
    for (const auto& [name, width] : inputs) queue(writeInput(name, encodePcx(pictureOfDepth(24, width, 5))));
    std::map<std::string, std::string> first;
    for (const char* threads : {"1", "2", "3"}) {
        fs::remove_all(outputFolder_);
        fs::create_directory(outputFolder_);
        // Left by an earlier run: replaced, as any output is.
        writeFile(outputFolder_ + "x.png", "older");
        // Older x.png and x-2.png are replaced, not numbered around, so the run still yields
        // exactly four outputs.
        writeFile(outputFolder_ + "x-2.png", "older");
        const Run r = runWithThreads(threads);
        EXPECT_EQ(r.converted, 4) << threads;
        EXPECT_EQ(imageMagickSize(outputFolder_ + "x.png").width, 11) << threads;
        EXPECT_EQ(imageMagickSize(outputFolder_ + "x-2.png").width, 12) << threads;
        EXPECT_EQ(imageMagickSize(outputFolder_ + "x-3.png").width, 13) << threads;
        EXPECT_EQ(imageMagickSize(outputFolder_ + "y.png").width, 14) << threads;
        const auto outputs = filesBelow(outputFolder_);
        EXPECT_EQ(outputs.size(), 4u) << threads;
        if (first.empty()) first = outputs;
        else EXPECT_TRUE(outputs == first) << threads;
    }
    // A new run numbers from the start again.
    fs::remove_all(outputFolder_);
    fs::create_directory(outputFolder_);
    // Starting from an empty folder, a fresh one-thread run gives the same four files as the first
    // round, so numbering does not carry over between runs.
    EXPECT_EQ(runWithThreads("1").converted, 4);
    EXPECT_TRUE(filesBelow(outputFolder_) == first);
}

}  // namespace
}  // namespace pixalto::test
