// The conversion worker over a whole list: subfolders, counters, progress,
// debug lines, file dates and stop requests.
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <utility>
#include <vector>

#include "engine/inputs/input_file_list.h"
#include "engine/run/jobs.h"
#include "platform/dates.h"
#include "tests/engine/support/engine_fixture.h"

namespace fs = std::filesystem;

namespace pixalto::test {
namespace {

class Worker : public EngineTest {
protected:
    std::string picture(const std::string& relative) {
        return writeInput(relative, encodePcx(pictureOfDepth(8, 24, 16)));
    }
    std::string broken(const std::string& relative) { return writeInput(relative, "not a picture"); }
    int32_t run() { return runWorker(); }
    static std::pair<std::time_t, long> modifiedAt(const std::string& path) {
        long nanoseconds = 0;
        const std::time_t seconds = modified(path, &nanoseconds);
        return {seconds, nanoseconds};
    }
    static std::time_t modified(const std::string& path, long* nanoseconds = nullptr) {
        struct stat st {};
        ::stat(path.c_str(), &st);
        if (nanoseconds) *nanoseconds = st.st_mtim.tv_nsec;
        return st.st_mtime;
    }
};

TEST_F(Worker, KeepsAThreeLevelTreeBelowTheOutputFolder) {
    picture("top.pcx");
    picture("a/one.pcx");
    picture("a/b/two.pcx");
    picture("a/b/c/three.pcx");
    request_.inputRoot = inputFolder_;
    scanInput();
    ASSERT_EQ(inputs_.size(), 4u);

    EXPECT_EQ(run(), 4);
    for (const char* out : {"top.png", "a/one.png", "a/b/two.png", "a/b/c/three.png"})
        EXPECT_TRUE(fs::is_regular_file(outputFolder_ + out)) << out;

    // Without keeping subfolders everything lands in the output folder itself.
    fs::remove_all(outputFolder_);
    fs::create_directory(outputFolder_);
    settings_.keepSubfolders = 0;
    EXPECT_EQ(run(), 4);
    for (const char* out : {"top.png", "one.png", "two.png", "three.png"})
        EXPECT_TRUE(fs::is_regular_file(outputFolder_ + out)) << out;
    EXPECT_FALSE(fs::exists(outputFolder_ + "a"));
}

TEST_F(Worker, CountsAndDrawsOnlyAfterSuccessesAndPrintsDebugLines) {
    const std::string good1 = picture("1.pcx"), bad = broken("2.pcx"), good2 = picture("3.pcx");
    for (const std::string& p : {good1, bad, good2}) queue(p);
    request_.debug = true;
    sequence_.fileCounter = 1;

    testing::internal::CaptureStdout();
    const int32_t converted = run();
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(converted, 2);
    EXPECT_EQ(sequence_.fileCounter, 3);
    EXPECT_EQ(progress().progressIndex, 3);
    EXPECT_EQ(progress().progressFile, good2);
    // The file after a failure sees 0 milliseconds for the previous one.
    EXPECT_EQ(progress().lastFileMillis, 0);

    const std::string expected = "Processing: " + good1 + "\n";
    EXPECT_EQ(printed.rfind(expected, 0), 0u) << printed;
    EXPECT_NE(printed.find("File Format: "), std::string::npos);
    EXPECT_NE(printed.find("[OK] Saving As: " + outputFolder_ + "1.png\n"), std::string::npos);
    EXPECT_NE(printed.find("Processing: " + bad + "\n"), std::string::npos);
    EXPECT_NE(printed.find("[ERROR] Unable to convert the file!\n"), std::string::npos);
    EXPECT_NE(printed.find("[OK] Saving As: " + outputFolder_ + "3.png\n"), std::string::npos);

    // Without the debug option (or on the desktop) nothing is printed.
    request_.debug = false;
    testing::internal::CaptureStdout();
    run();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    request_.debug = true;
    request_.consoleRun = false;
    testing::internal::CaptureStdout();
    run();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(Worker, AFastFileCountsAsOneSecondForTheNext) {
    queue(picture("1.pcx"));
    queue(broken("2.pcx"));
    run();
    EXPECT_GE(progress().lastFileMillis, 1000);
}

TEST_F(Worker, NamesShowTheCounterAndRandomNumberOfTheirTurn) {
    // The first file is named with the values the job starts with; each
    // converted file moves the counter on and draws a new random number.
    queue(picture("a.pcx"));
    queue(picture("b.pcx"));
    settings_.filenameMask = "%n%-%rnd%-%filename%.%ext%";
    sequence_.fileCounter = 1;
    sequence_.randomNumber = 4242;
    EXPECT_EQ(run(), 2);
    EXPECT_EQ(sequence_.fileCounter, 3);
    EXPECT_TRUE(fs::is_regular_file(outputFolder_ + "00001-04242-a.png"));
    std::vector<std::string> second;
    for (const auto& e : fs::directory_iterator(outputFolder_))
        if (e.path().filename().string().starts_with("00002-")) second.push_back(e.path().filename().string());
    ASSERT_EQ(second.size(), 1u);
    int random = 0;
    ASSERT_EQ(std::sscanf(second[0].c_str(), "00002-%5d-b.png", &random), 1) << second[0];
    EXPECT_GE(random, 1);
    EXPECT_LE(random, 99999);
    EXPECT_EQ(std::distance(fs::directory_iterator(outputFolder_), fs::directory_iterator()), 2);
}

TEST_F(Worker, SetsTheOutputDateAsAsked) {
    const std::string input = picture("dated.pcx");
    queue(input);
    const struct timespec times[2] = {{981173106, 700000000}, {981173106, 700000000}};  // 2001-02-03, with a fraction
    ::utimensat(AT_FDCWD, input.c_str(), times, 0);
    const std::string output = outputFolder_ + "dated.png";

    settings_.fileTimestamp = 1;  // ORIGINAL
    ASSERT_EQ(run(), 1);
    long nanoseconds = -1;
    EXPECT_EQ(modified(output, &nanoseconds), 981173106);
    EXPECT_EQ(nanoseconds, 0);

    settings_.fileTimestamp = 2;  // CUSTOM, a local date value
    settings_.customTimestamp = 1234567890;
    ASSERT_EQ(run(), 1);
    EXPECT_EQ(modified(output), systemTimeFromLocalDateValue(1234567890));
    EXPECT_EQ(localDateValueFromSystem(modified(output)), 1234567890);

    // CURRENT: the date the file system gives a file written at that moment.
    // Compared with files written just before and after, not with a clock of
    // our own, whose ticks need not match the file system's coarser ones.
    settings_.fileTimestamp = 0;
    writeFile(dir_ / "before", "");
    ASSERT_EQ(run(), 1);
    writeFile(dir_ / "after", "");
    EXPECT_GE(modifiedAt(output), modifiedAt((dir_ / "before").string()));
    EXPECT_LE(modifiedAt(output), modifiedAt((dir_ / "after").string()));
}

TEST_F(Worker, AStopRequestBeforeTheFirstFileConvertsNothing) {
    queue(picture("1.pcx"));
    JobControl control;
    control.setResult(7);
    control.requestStop();
    // On this thread, with the flag already cleared.
    runConversionWorker(control, *plan(), inputs_, sequence_);
    EXPECT_EQ(control.snapshot().resultCount, 0);
    EXPECT_TRUE(fs::is_empty(outputFolder_));
    EXPECT_EQ(inputs_.size(), 1u);
}

TEST_F(Worker, FailedOutputSubfoldersFailTheirFilesOnly) {
    picture("ok.pcx");
    picture("blocked/x.pcx");
    writeFile(outputFolder_ + "blocked", "a file where the subfolder should be");
    request_.inputRoot = inputFolder_;
    scanInput();
    EXPECT_EQ(run(), 1);
    EXPECT_TRUE(fs::is_regular_file(outputFolder_ + "ok.png"));
    EXPECT_EQ(readFile(outputFolder_ + "blocked"), "a file where the subfolder should be");
}

}  // namespace
}  // namespace pixalto::test
