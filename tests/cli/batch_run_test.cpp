// The console's batch run seen from outside: the program is started with
// command lines and its printed lines and written files are checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace pixalto {
namespace {

namespace fs = std::filesystem;
using test::RunOptions;
using test::RunResult;
using test::runPixalto;
using test::TempDir;
using test::writeFile;
using Lines = std::vector<std::string>;

// Splits printed output into lines with getline, so a final newline leaves no empty last element,
// text after the last newline is kept, and "" gives an empty list.
Lines linesOf(const std::string& out) {
    Lines lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// True when the wanted lines appear in this order as whole lines of the output
// (other lines may stand between them).
bool hasLinesInOrder(const std::string& out, const Lines& wanted) {
    const Lines lines = linesOf(out);
    auto at = lines.begin();
    for (const std::string& w : wanted) {
        // Each search starts just past the previous match, so a repeated wanted line needs a
        // second occurrence: wanted {"A","A"} fails against the lines {"A","B"}, and an empty
        // wanted list is always found.
        at = std::find(at, lines.end(), w);
        if (at == lines.end()) return false;
        ++at;
    }
    return true;
}

using test::makePcx;

// Ten bytes that no PCX reader accepts, under a .pcx name.
void makeMalformedPcx(const fs::path& path) { writeFile(path, std::string("\x01\x02garbage!", 10)); }

// Counts regular files at any depth; directories, including empty ones, add nothing, and the
// error_code overloads turn a missing folder into a count of 0 instead of an exception.
size_t fileCount(const fs::path& folder) {
    std::error_code ec;
    size_t n = 0;
    // Advancing with increment(ec) instead of ++ keeps an unreadable entry from throwing in the
    // middle of the count.
    for (auto it = fs::recursive_directory_iterator(folder, ec); it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file()) ++n;
    return n;
}

// The two closing lines that several tests expect, kept as constants so every test compares the
// same text.
const char* const kConversionStopped = "Conversion stopped";
const char* const kNoInputFiles = "No input file(s) found. Please, add valid file(s) and try again!";

class BatchRun : public ::testing::Test {
protected:
    // Both folders exist before each test, so a test can count files in out to show that nothing
    // was written, and -o out() passes the output folder check.
    void SetUp() override {
        fs::create_directory(dir / "in");
        fs::create_directory(dir / "out");
    }
    // Both paths come without a trailing separator, which is the exact form the program echoes
    // back in lines such as "Input: " + in() and "pixalto: " + in() + "/d.pcx: ".
    std::string in() const { return (dir / "in").string(); }
    std::string out() const { return (dir / "out").string(); }

    TempDir dir;
};

// Five files are imported, but only the three readable ones become pictures; a file that fails to
// convert is not a validation error, so no "Error: " line appears and the exit code stays 0.
TEST_F(BatchRun, FolderWithTwoMalformedFilesConvertsTheOtherThree) {
    makePcx(dir / "in" / "a.pcx", "red");
    makePcx(dir / "in" / "b.pcx", "blue");
    makePcx(dir / "in" / "c.pcx", "green");
    makeMalformedPcx(dir / "in" / "d.pcx");
    makeMalformedPcx(dir / "in" / "e.pcx");
    const RunResult r = runPixalto({"-i", in(), "-o", out(), "-c", "png"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(hasLinesInOrder(r.out, {"Preparing...", "Importing...", "Import complete, new files added: 5",
                                        "Converting...", "Conversion complete", "Files converted: 3 of 5"}))
        << r.out;
    EXPECT_EQ(r.out.find("Error: "), std::string::npos) << r.out;
    for (const char* name : {"a.png", "b.png", "c.png"}) EXPECT_TRUE(fs::exists(dir / "out" / name)) << name;
    // Exactly three files in out proves that the two malformed inputs left no partial output
    // behind.
    EXPECT_EQ(fileCount(dir / "out"), 3u);
}

TEST_F(BatchRun, EveryFileNotConvertedGetsItsReasonOnStderrAlsoWhenQuiet) {
    makePcx(dir / "in" / "a.pcx");
    makeMalformedPcx(dir / "in" / "d.pcx");
    writeFile(dir / "in" / "e.pcx", "hello, not a picture");
    // The same run with one and with two worker threads, set through PIXALTO_THREADS, must give
    // the reasons in the same order, d.pcx before e.pcx, so the order cannot depend on which
    // thread finishes first.
    for (const char* threads : {"1", "2"}) {
        RunOptions opts;
        opts.env["PIXALTO_THREADS"] = threads;
        const RunResult r = runPixalto({"-q", "-i", in(), "-o", out(), "-c", "png"}, opts);
        EXPECT_EQ(r.exitCode, 0);
        // With -q a run that has per-file failures still prints nothing on stdout; only stderr
        // carries the reasons.
        EXPECT_EQ(r.out, "");
        const Lines err = linesOf(r.err);
        ASSERT_EQ(err.size(), 2u) << r.err;
        for (int i = 0; i < 2; ++i) {
            // Each stderr line must start with the program name, the full input path and ": ", for
            // example "pixalto: <in>/d.pcx: ".
            const std::string head = "pixalto: " + in() + (i == 0 ? "/d.pcx: " : "/e.pcx: ");
            EXPECT_TRUE(err[i].starts_with(head)) << err[i];
            // Being longer than the head proves that some reason text follows the path.
            EXPECT_GT(err[i].size(), head.size()) << "a reason follows";
        }
    }
    // Without -q stdout keeps its lines as they were; the reasons stay on stderr.
    const RunResult r = runPixalto({"-i", in(), "-o", out(), "-c", "png"});
    // One of the three inputs converts, so the count reads "1 of 3" while the two failures go only
    // to stderr.
    EXPECT_TRUE(hasLinesInOrder(r.out, {"Conversion complete", "Files converted: 1 of 3"})) << r.out;
    EXPECT_EQ(r.out.find("pixalto: "), std::string::npos) << r.out;
    EXPECT_EQ(linesOf(r.err).size(), 2u) << r.err;
}

// Folder names with dots must not be taken for file names, neither at the given root nor at the
// nested v1.2.
TEST_F(BatchRun, AFolderWithADotInItsNameIsConvertedAsAFolder) {
    fs::create_directories(dir / "in" / "photos.2024" / "v1.2");
    makePcx(dir / "in" / "photos.2024" / "a.pcx");
    makePcx(dir / "in" / "photos.2024" / "v1.2" / "b.pcx");
    const RunResult r = runPixalto({"-i", in() + "/photos.2024", "-o", out(), "-c", "png"});
    EXPECT_TRUE(hasLinesInOrder(r.out, {"Import complete, new files added: 2", "Files converted: 2 of 2"})) << r.out;
    EXPECT_TRUE(fs::exists(dir / "out" / "a.png"));
    // Subfolders are kept by default, so b.pcx from photos.2024/v1.2 lands in out/v1.2, not flat
    // in out.
    EXPECT_TRUE(fs::exists(dir / "out" / "v1.2" / "b.png"));
}

// Without -o the output goes next to each input, and converting PCX to PCX would write onto the
// input itself, so each file is refused and the run ends with "Conversion stopped".
TEST_F(BatchRun, PcxIntoThePicturesOwnFolderLeavesEveryOriginalAsItWas) {
    makePcx(dir / "in" / "a.pcx", "red");
    fs::create_directory(dir / "in" / "sub");
    makePcx(dir / "in" / "sub" / "b.pcx", "blue");
    const std::string a = test::readFile(dir / "in" / "a.pcx"), b = test::readFile(dir / "in" / "sub" / "b.pcx");
    const RunResult r = runPixalto({"-i", in(), "-c", "pcx"});
    EXPECT_TRUE(hasLinesInOrder(r.out, {"Import complete, new files added: 2", "Conversion stopped"})) << r.out;
    EXPECT_EQ(test::readFile(dir / "in" / "a.pcx"), a);
    EXPECT_EQ(test::readFile(dir / "in" / "sub" / "b.pcx"), b);
    // Still exactly two files in the input tree means that no output was written beside the
    // originals.
    EXPECT_EQ(fileCount(dir / "in"), 2u);
    // The whole of stderr is compared: one reason per file, in the order a.pcx then sub/b.pcx,
    // each line ending in a newline.
    EXPECT_EQ(r.err, "pixalto: " + in() + "/a.pcx: output would replace its own input\n" + "pixalto: " + in() +
                         "/sub/b.pcx: output would replace its own input\n");
}

// x.pcx, x.PCX and sub/x.pcx all map to x.png once --no-subfolders flattens them; the run must
// number the clashes as x-2 and x-3 instead of overwriting, with one thread and with two.
TEST_F(BatchRun, InputsWhoseOutputsShareANameAllGetOutputs) {
    makePcx(dir / "in" / "x.pcx", "red");
    makePcx(dir / "in" / "x.PCX", "blue");
    fs::create_directory(dir / "in" / "sub");
    makePcx(dir / "in" / "sub" / "x.pcx", "green");
    for (const char* threads : {"1", "2"}) {
        // out is emptied before each pass so the second pass does not find the first pass's
        // outputs and number past them.
        fs::remove_all(dir / "out");
        fs::create_directory(dir / "out");
        RunOptions opts;
        opts.env["PIXALTO_THREADS"] = threads;
        const RunResult r = runPixalto({"-i", in(), "-o", out(), "-c", "png", "--no-subfolders"}, opts);
        EXPECT_TRUE(hasLinesInOrder(r.out, {"Files converted: 3 of 3"})) << r.out;
        for (const char* name : {"x.png", "x-2.png", "x-3.png"}) EXPECT_TRUE(fs::exists(dir / "out" / name)) << name;
        EXPECT_EQ(fileCount(dir / "out"), 3u);
    }
}

// With no -c the conversion is bmp. -q alone silences the status lines, and -d under -q still
// prints the debug lines.
TEST_F(BatchRun, QuietSuccessPrintsNothingButDebugLinesStayWithQuiet) {
    makePcx(dir / "in" / "a.pcx");
    const RunResult quiet = runPixalto({"-q", "-i", in(), "-o", out()});
    EXPECT_EQ(quiet.exitCode, 0);
    EXPECT_EQ(quiet.out, "");
    EXPECT_TRUE(fs::exists(dir / "out" / "a.bmp"));

    const RunResult debug = runPixalto({"-q", "-d", "-i", in(), "-o", out()});
    EXPECT_TRUE(hasLinesInOrder(debug.out, {"Input: " + in(), "Output: " + out(), "Conversion: bmp", "BMP BPP: 0",
                                            "Keep Subfolders: 1", "Processing: " + in() + "/a.pcx",
                                            "[OK] Saving As: " + out() + "/a.bmp"}))
        << debug.out;
    // A single wanted line makes hasLinesInOrder a whole-line search, so a status line that merely
    // appears inside another line does not count.
    for (const char* status : {"Preparing...", "Importing...", "Converting...", "Conversion complete"})
        EXPECT_FALSE(hasLinesInOrder(debug.out, {status})) << status << "\n" << debug.out;
    EXPECT_EQ(debug.out.find("Files converted"), std::string::npos) << debug.out;
    EXPECT_EQ(debug.out.find("Import complete"), std::string::npos) << debug.out;
}

// Every option given here must show up in the debug listing in a fixed order, ending with
// "Importing...", the first status line after the listing.
TEST_F(BatchRun, DebugListingFollowsTheOptions) {
    makePcx(dir / "in" / "a.pcx");
    const RunResult r = runPixalto({"-d", "-i", in(), "-o", out(), "-c", "jpg", "--jpg-quality=80",
                                    "--jpg-chroma=medium", "--width=50", "--width-unit=percent", "--height=40",
                                    "--resize-algorithm=box", "--gamma=2.5", "--fr-solid-left=3",
                                    "--file-timestamp=custom", "--file-timestamp-custom=1700000000"});
    // Units default to pixels when only the width unit is set, gamma is printed with two decimals,
    // and frame colours and opacity show their defaults next to the given left width.
    const Lines expected = {
        "Input: " + in(),
        "Output: " + out(),
        "Conversion: jpg",
        "JPG BPP: 0",
        "JPG Quality: 80",
        "JPG Chroma Subsampling: medium",
        "JPG Save As: standard",
        "Width: 50 percent",
        "Height: 40 pixels",
        "Keep Aspect Ratio: 0",
        "Image Resize Type: allimages",
        "Image Resize Algorithm: box",
        "Flip Horizontal: 0",
        "Flip Vertical: 0",
        "Brightness: 0",
        "Contrast: 0",
        "Gamma: 2.50",
        "Invert: 0",
        "Greyscale: 0",
        "Frame: solid",
        "Frame left: 3",
        "Frame right: 0",
        "Frame top: 0",
        "Frame bottom: 0",
        "Frame left color: 000000",
        "Frame right color: 000000",
        "Frame top color: 000000",
        "Frame bottom color: 000000",
        "Frame opacity: 255",
        "Watermark: none",
        "Filename Mask: %filename%.%ext%",
        "File Timestamp: custom",
        "Custom Timestamp: 1700000000",
        "Keep Subfolders: 1",
        "Importing...",
    };
    const Lines lines = linesOf(r.out);
    // The listing is located by its first line, then the next expected.size() lines must equal the
    // block exactly, so no line may be added, missing or moved.
    const auto first = std::find(lines.begin(), lines.end(), expected.front());
    ASSERT_NE(first, lines.end()) << r.out;
    // This guard stops the slice below from running past the end of the output when the listing is
    // cut short.
    ASSERT_GE(lines.end() - first, static_cast<long>(expected.size())) << r.out;
    EXPECT_EQ(Lines(first, first + static_cast<long>(expected.size())), expected) << r.out;
    EXPECT_TRUE(hasLinesInOrder(r.out, {"Files converted: 1 of 1"})) << r.out;
}

// The profile sets quality 70 under a [CLI] section; whichever of --profile and --jpg-quality
// comes later on the command line wins.
TEST_F(BatchRun, OptionAfterAProfileOverridesIt) {
    makePcx(dir / "in" / "a.pcx");
    const std::string profile = (dir / "p.ini").string();
    writeFile(profile, "[CLI]\n--jpg-quality=70\n");
    const RunResult optionFirst =
        runPixalto({"-q", "-d", "-i", in(), "-o", out(), "-c", "jpg", "--jpg-quality=50", "--profile=" + profile});
    // Anchoring on "JPG BPP: 0" makes the quality checked the one printed in the listing right
    // after the bit depth.
    EXPECT_TRUE(hasLinesInOrder(optionFirst.out, {"JPG BPP: 0", "JPG Quality: 70"})) << optionFirst.out;
    const RunResult profileFirst =
        runPixalto({"-q", "-d", "-i", in(), "-o", out(), "-c", "jpg", "--profile=" + profile, "--jpg-quality=50"});
    EXPECT_TRUE(hasLinesInOrder(profileFirst.out, {"JPG BPP: 0", "JPG Quality: 50"})) << profileFirst.out;
}

// Each bad option must end the run with its own error line and leave the input and output folders
// untouched, with and without -q.
TEST_F(BatchRun, EveryValidationErrorStopsTheRunBeforeAnythingIsWritten) {
    makePcx(dir / "in" / "a.pcx");
    makePcx(dir / "in" / "pic.pcx");
    writeFile(dir / "in" / "empty.pcx", "");
    struct Case {
        Lines args;
        const char* error;
    };
    const std::string missing = (dir / "missing.pcx").string();
    // Relative paths with .. give "Incorrect", while a missing folder gives "Invalid"; the
    // conversion type is case-sensitive, and checks such as bmp-bpp and width apply without a -c.
    const std::vector<Case> cases = {
        {{"-i", missing}, "Error: Invalid input file"},
        {{"-i", in() + "/empty.pcx"}, "Error: Invalid input file"},
        {{"-i", "../pics"}, "Error: Incorrect input folder"},
        {{"-i", in() + "/nosuch"}, "Error: Invalid input folder"},
        {{"-i", in(), "-o", "../out"}, "Error: Incorrect output folder"},
        {{"-i", in(), "-o", out() + "/nosuch"}, "Error: Invalid output folder"},
        {{"-i", in(), "-c", "JPG"}, "Error: Invalid conversion type"},
        {{"-i", in(), "--bmp-bpp=7"}, "Error: Invalid bmp-bpp value"},
        {{"-i", in(), "-c", "png", "--png-bpp=16"}, "Error: Invalid png-bpp value"},
        {{"-i", in(), "-c", "jpg", "--jpg-quality=0"}, "Error: Invalid jpg-quality value"},
        {{"-i", in(), "-c", "jpg", "--jpg-quality=101"}, "Error: Invalid jpg-quality value"},
        {{"-i", in(), "-c", "webp", "--webp-quality=0"}, "Error: Invalid webp-quality value"},
        {{"-i", in(), "--width=0", "--height=10"}, "Error: Invalid width value"},
        {{"-i", in(), "--width=10"}, "Error: Invalid height value"},
        {{"-i", in(), "--brightness=101"}, "Error: Invalid brightness value"},
        {{"-i", in(), "--contrast=-101"}, "Error: Invalid contrast value"},
        {{"-i", in(), "--gamma=10"}, "Error: Invalid gamma value"},
        {{"-i", in(), "--wm-text=Hi", "--wm-font=Pixalto No Such Face Qzx"}, "Error: Invalid watermark font"},
        {{"-i", in(), "--wm-image=" + missing}, "Error: Invalid watermark image"},
    };
    for (const Case& c : cases) {
        for (bool quiet : {false, true}) {
            Lines args = c.args;
            // A case without its own -o gets out() as its output folder, so any file the run
            // writes would show up in the count below.
            if (std::find(args.begin(), args.end(), "-o") == args.end()) args.insert(args.end(), {"-o", out()});
            if (quiet) args.insert(args.begin(), "-q");
            const RunResult r = runPixalto(args);
            const Lines lines = linesOf(r.out);
            // A validation error still exits with code 0, so the error is recognised only by the
            // printed line.
            EXPECT_EQ(r.exitCode, 0) << c.error;
            ASSERT_FALSE(lines.empty()) << c.error;
            EXPECT_EQ(lines.back(), c.error) << r.out;
            // The prefix test rfind(..., 0) == 0 counts lines beginning with "Error: "; exactly
            // one means the run stops at its first problem.
            EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                    [](const std::string& l) { return l.rfind("Error: ", 0) == 0; }),
                      1)
                << r.out;
            if (quiet) {
                EXPECT_EQ(lines.size(), 1u) << "quiet keeps only the error line\n" << r.out;
            }
            EXPECT_EQ(fileCount(dir / "out"), 0u) << c.error;
            // Three files are a.pcx, pic.pcx and empty.pcx, so no output was written into the
            // input folder either.
            EXPECT_EQ(fileCount(dir / "in"), 3u) << c.error;
        }
    }
    // The "Invalid output folder" case must not create the folder it names.
    EXPECT_FALSE(fs::exists(dir / "out" / "nosuch"));
}

TEST_F(BatchRun, BoundaryValuesPass) {
    makePcx(dir / "in" / "a.pcx");
    // Each case is a set of values on the edge of a range. In the first, png is chosen, so jpg,
    // webp and bmp values that are out of range for their own formats are not checked.
    const std::vector<Lines> cases = {
        {"-c", "png", "--jpg-quality=0", "--webp-quality=101", "--bmp-bpp=7"},
        {"--gamma=9.99"},
        {"--gamma=0.01"},
        {"--bmp-bpp=0"},
        {"--bmp-bpp=16"},
    };
    for (const Lines& extra : cases) {
        Lines args = {"-i", in(), "-o", out()};
        args.insert(args.end(), extra.begin(), extra.end());
        const RunResult r = runPixalto(args);
        // extra.front() names the failing case in the message, because the cases differ in their
        // first argument.
        EXPECT_EQ(r.out.find("Error: "), std::string::npos) << extra.front() << "\n" << r.out;
        EXPECT_TRUE(hasLinesInOrder(r.out, {"Files converted: 1 of 1"})) << extra.front() << "\n" << r.out;
    }
}

// A size of 0 given alone does not switch resizing on, so it is never checked;
// together with a height it is.
TEST_F(BatchRun, WidthZeroAloneLeavesResizingOff) {
    // Without a height, --width=0 does not turn resizing on and converts normally; with
    // --height=10 the same width becomes the last line, "Invalid width value".
    makePcx(dir / "in" / "a.pcx");
    const RunResult alone = runPixalto({"-i", in(), "-o", out(), "--width=0"});
    EXPECT_EQ(alone.out.find("Error: "), std::string::npos) << alone.out;
    EXPECT_TRUE(hasLinesInOrder(alone.out, {"Files converted: 1 of 1"})) << alone.out;
    const RunResult withHeight = runPixalto({"-i", in(), "-o", out(), "--width=0", "--height=10"});
    EXPECT_EQ(linesOf(withHeight.out).back(), "Error: Invalid width value") << withHeight.out;
}

// Both inputs import zero files: the list names only missing files, and the jpg is not an accepted
// input. The run then skips "Converting..." and closes with two lines, which are the only lines
// printed under -q.
TEST_F(BatchRun, NothingToImportEndsWithTheTwoEmptyInputLines) {
    writeFile(dir / "in" / "list.txt", (dir / "gone1.pcx").string() + "\n" + (dir / "gone2.pcx").string() + "\n");
    writeFile(dir / "in" / "photo.jpg", "not a picture we accept");
    for (const char* input : {"list.txt", "photo.jpg"}) {
        const std::string path = in() + "/" + input;
        const RunResult r = runPixalto({"-i", path, "-o", out()});
        EXPECT_TRUE(hasLinesInOrder(r.out, {"Importing...", "Import complete, new files added: 0",
                                            kConversionStopped, kNoInputFiles}))
            << r.out;
        EXPECT_EQ(r.out.find("Converting..."), std::string::npos) << r.out;
        const RunResult quiet = runPixalto({"-q", "-i", path, "-o", out()});
        EXPECT_EQ(linesOf(quiet.out), (Lines{kConversionStopped, kNoInputFiles})) << input;
    }
    // Neither input, with or without -q, wrote anything into out.
    EXPECT_EQ(fileCount(dir / "out"), 0u);
}

// The list names a file, a folder and a missing file. The missing entry is skipped without
// stopping the run, and the folder is searched down to more/deep.
TEST_F(BatchRun, ListFileImportsItsFilesAndFolders) {
    makePcx(dir / "in" / "a.pcx");
    fs::create_directories(dir / "more" / "deep");
    makePcx(dir / "more" / "deep" / "b.pcx");
    writeFile(dir / "list.lst", (dir / "in" / "a.pcx").string() + "\n" + (dir / "more").string() + "\n" +
                                    (dir / "gone.pcx").string() + "\n");
    const RunResult r = runPixalto({"-i", (dir / "list.lst").string(), "-o", out(), "-c", "tga"});
    EXPECT_TRUE(hasLinesInOrder(r.out, {"Import complete, new files added: 2", "Files converted: 2 of 2"})) << r.out;
    EXPECT_TRUE(fs::exists(dir / "out" / "a.tga"));
    // Files reached through a list are written flat into the output folder, with no subfolder from
    // their source.
    EXPECT_TRUE(fs::exists(dir / "out" / "b.tga")) << "a list file gives no subfolders";
}

// Import finds one file but none converts, so the run ends with "Conversion stopped" and neither a
// count line nor the empty-input line; -q leaves only that line.
TEST_F(BatchRun, NoFileConvertedEndsWithConversionStopped) {
    makeMalformedPcx(dir / "in" / "bad.pcx");
    const RunResult r = runPixalto({"-i", in(), "-o", out()});
    EXPECT_TRUE(hasLinesInOrder(r.out, {"Import complete, new files added: 1", "Converting...", kConversionStopped}))
        << r.out;
    EXPECT_EQ(r.out.find("Files converted"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find(kNoInputFiles), std::string::npos) << r.out;
    const RunResult quiet = runPixalto({"-q", "-i", in(), "-o", out()});
    EXPECT_EQ(linesOf(quiet.out), (Lines{kConversionStopped}));
    EXPECT_EQ(fileCount(dir / "out"), 0u);
}

// Relative folders belong to the program's folder, so the program is copied
// into a folder of the test's own.
TEST_F(BatchRun, RelativeFoldersAreTakenBelowTheProgramFolder) {
    // The binary is copied into a fresh folder so its own folder, where relative folders are
    // resolved, is one the test controls.
    TempDir program;
    const fs::path binary = program / "pixalto";
    fs::copy_file(PIXALTO_BINARY, binary);
    fs::create_directories(program / "pics" / "sub");
    fs::create_directory(program / "converted");
    makePcx(program / "pics" / "sub" / "a.pcx");
    makePcx(dir / "in" / "here.pcx");

    RunOptions opts;
    opts.binary = binary.string();
    // The working folder has no "pics", so success can only come from resolving "pics" and
    // "./converted" below the program's folder.
    opts.workingDir = dir.str();  // a folder that has no "pics"
    const RunResult r = runPixalto({"-i", "pics", "-o", "./converted", "-c", "gif"}, opts);
    EXPECT_TRUE(hasLinesInOrder(r.out, {"Files converted: 1 of 1"})) << r.out;
    // The sub folder below pics is kept in the output, as subfolders are kept by default.
    EXPECT_TRUE(fs::exists(program / "converted" / "sub" / "a.gif"));

    // A file name is taken from the current folder; without -o the output goes
    // into the file's folder part, itself taken below the program's folder.
    const RunResult sub = runPixalto({"-i", "in/here.pcx", "-c", "gif"}, opts);
    // "in/here.pcx" is found from the working folder, but its folder part "in" is looked up below
    // the program's folder, which has none, so the output folder check fails.
    EXPECT_EQ(linesOf(sub.out).back(), "Error: Invalid output folder") << sub.out;
    // A bare file name has an empty folder part: the program's folder.
    opts.workingDir = (dir / "in").string();
    const RunResult plain = runPixalto({"-i", "here.pcx", "-c", "gif"}, opts);
    EXPECT_TRUE(hasLinesInOrder(plain.out, {"Files converted: 1 of 1"})) << plain.out;
    // The output lands in the program's folder and not in the working folder where the input was
    // found.
    EXPECT_TRUE(fs::exists(program / "here.gif"));
    EXPECT_FALSE(fs::exists(dir / "in" / "here.gif"));
}

}  // namespace
}  // namespace pixalto
