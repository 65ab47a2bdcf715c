// What was not done, and why, on stderr: stdout keeps exactly its designed
// lines, and stderr adds one line naming the option, value, folder or file
// behind each of them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/engine/pcx_samples.h"
#include "tests/support/test_support.h"

namespace pixalto {
namespace {

namespace fs = std::filesystem;

// How many times the text occurs in the whole.
size_t occurrences(const std::string& whole, const std::string& text) {
    size_t count = 0;
    for (size_t at = whole.find(text); at != std::string::npos; at = whole.find(text, at + 1)) ++count;
    return count;
}

class StderrReasons : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir_ / "in");
        fs::create_directories(dir_ / "out");
        picture_ = (dir_ / "in" / "a.pcx").string();
        test::writeFile(picture_, test::encodePcx(test::patternPicture(8, 6, 8, 3)));
    }

    test::TempDir dir_;
    std::string picture_;
};

TEST_F(StderrReasons, EachFailureNamesWhatLiesBehindIt) {
    const std::string out = (dir_ / "out").string();
    const struct {
        const char* what;
        std::vector<std::string> args;
        std::string stdoutLine;  // the designed line, unchanged
        std::string stderrLine;  // added on stderr, once
    } cases[] = {
        {"a value left out", {"-i", picture_, "--jpg-quality", "-c", "jpg"}, "Error: Incorrect number of parameters",
         "pixalto: --jpg-quality: the option needs a value"},
        {"a bit depth the format lacks", {"-i", picture_, "-o", out, "-c", "png", "--png-bpp=7"},
         "Error: Invalid png-bpp value",
         "pixalto: --png-bpp=7: png is written at 1, 4, 8, 24, 32 or 48 bits, or 0 for the automatic depth"},
        {"a quality out of range", {"-i", picture_, "-o", out, "-c", "jpg", "--jpg-quality=150"},
         "Error: Invalid jpg-quality value", "pixalto: --jpg-quality=150: not within 1 to 100"},
        {"a gamma out of range", {"-i", picture_, "-o", out, "-c", "png", "--gamma=12"}, "Error: Invalid gamma value",
         "pixalto: --gamma=12.00: not within 0.01 to 9.99"},
        {"an unknown output format", {"-i", picture_, "-o", out, "-c", "PNG"}, "Error: Invalid conversion type",
         "pixalto: -c PNG: the output formats are bmp, dds,"},
        {"a relative output folder that is not there", {"-i", picture_, "-o", "no-such-folder", "-c", "png"},
         "Error: Invalid output folder", "no-such-folder/ (a relative folder is taken from the program's folder, "},
        {"an input file that is not there", {"-i", (dir_ / "in" / "b.pcx").string(), "-o", out, "-c", "png"},
         "Error: Invalid input file", "pixalto: " + (dir_ / "in" / "b.pcx").string() + ": no such file"},
        {"a picture watermark that cannot be read",
         {"-i", picture_, "-o", out, "-c", "png", "--wm-image=" + (dir_ / "in" / "none.png").string()},
         "Error: Invalid watermark image",
         "pixalto: --wm-image=" + (dir_ / "in" / "none.png").string() + ": cannot be read as a picture"},
    };
    for (const auto& c : cases) {
        const test::RunResult r = test::runPixalto(c.args);
        EXPECT_NE(r.out.find(c.stdoutLine + "\n"), std::string::npos) << c.what << "\n" << r.out;
        EXPECT_EQ(r.out.find("pixalto:"), std::string::npos) << c.what << ": stdout has no reason lines";
        EXPECT_EQ(occurrences(r.err, c.stderrLine), 1u) << c.what << "\n" << r.err;
        EXPECT_EQ(occurrences(r.err, "\n"), 1u) << c.what << ": one line\n" << r.err;
    }
}

TEST_F(StderrReasons, SkippedOptionsAndUnreadableFoldersAreNamedAndTheRunGoesOn) {
    fs::create_directories(dir_ / "in" / "locked");
    test::writeFile((dir_ / "in" / "locked" / "b.pcx").string(), test::encodePcx(test::patternPicture(8, 6, 8, 3)));
    ::chmod((dir_ / "in" / "locked").c_str(), 0);
    // Root reads every folder: the scan is run as nobody where that matters.
    test::RunOptions opts;
    if (::geteuid() == 0) {
        ::chmod(dir_.str().c_str(), 0777);
        fs::permissions(dir_ / "out", fs::perms::all);
        opts.runAsUser = 65534;
    }
    const test::RunResult r = test::runPixalto(
        {"-i", (dir_ / "in").string(), "-o", (dir_ / "out").string(), "-c", "png", "--jpg-qualty=50"}, opts);
    ::chmod((dir_ / "in" / "locked").c_str(), 0755);

    EXPECT_NE(r.out.find("Files converted: 1 of 1\n"), std::string::npos) << r.out << r.err;
    EXPECT_EQ(occurrences(r.err, "pixalto: unknown option --jpg-qualty=50 ignored\n"), 1u) << r.err;
    EXPECT_EQ(occurrences(r.err, "pixalto: cannot read folder " + (dir_ / "in" / "locked").string() +
                                     "/: Permission denied; its files are left out\n"),
              1u)
        << r.err;
    EXPECT_EQ(occurrences(r.err, "\n"), 2u) << r.err;
}

}  // namespace
}  // namespace pixalto
