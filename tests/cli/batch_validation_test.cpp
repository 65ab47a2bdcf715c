// Validation, normalisation and the debug listing of the console's batch run,
// called directly with a settings record, a run record and a line collector.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include <FreeImage.h>

#include "cli/batch_run.h"
#include "cli/setting_options.h"
#include "core/ascii_case.h"
#include "core/format_catalogue.h"
#include "engine/formats/output_format.h"
#include "engine/bitmap.h"
#include "tests/support/test_support.h"

namespace pixalto {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::writeFile;
using Lines = std::vector<std::string>;

// Each test starts from default settings, a job with a program folder and an input folder holding
// a non-empty a.pcx, and an output folder; tests call SetUp again to reset between cases.
class BatchValidation : public ::testing::Test {
protected:
    void SetUp() override {
        job = RunRequest{};
        applyDefaults(settings, true);
        // The trailing "/" matters: tests build expected paths such as programFolder + "pics/" by
        // plain concatenation.
        job.programFolder = programDir.str() + "/";
        fs::create_directory(programDir / "pics");
        fs::create_directory(dataDir / "in");
        fs::create_directory(dataDir / "out");
        writeFile(dataDir / "in" / "a.pcx", "not empty");
        job.inputRoot = (dataDir / "in").string();
        job.outputFolder = (dataDir / "out").string();
    }

    // Runs the checks; returns every line printed.
    Lines validate(bool* ok = nullptr) {
        Lines lines;
        // The collector lambda gathers every line validateBatch prints, error and debug lines
        // alike; the result flag is handed back only when asked for.
        const bool result = validateBatch(job, settings, [&](const std::string& l) { lines.push_back(l); });
        if (ok) *ok = result;
        return lines;
    }

    // Runs the checks without debug output and returns the single error line ("" when valid).
    std::string errorOf() {
        bool ok = false;
        const Lines lines = validate(&ok);
        EXPECT_EQ(ok, lines.empty()) << "a failed check prints exactly its error line";
        EXPECT_LE(lines.size(), 1u);
        return lines.empty() ? std::string() : lines.front();
    }

    TempDir programDir;
    TempDir dataDir;
    ConversionSettings settings;
    RunRequest job;
};

TEST_F(BatchValidation, InputFileMustBeANonEmptyFile) {
    fs::create_directory(dataDir / "dir.pcx");
    writeFile(dataDir / "empty.pcx", "");
    // A missing file and an empty one both fail as "Invalid input file".
    for (const char* name : {"missing.pcx", "empty.pcx"}) {
        job.inputRoot = (dataDir / name).string();
        job.inputPath.clear();
        EXPECT_EQ(errorOf(), "Error: Invalid input file") << name;
        // The named file moves from inputRoot into inputPath even when the check fails.
        EXPECT_EQ(job.inputRoot, "") << "a named file clears the input root";
        EXPECT_EQ(job.inputPath, (dataDir / name).string());
    }
}

TEST_F(BatchValidation, AnExistingFolderIsAFolderEvenWithADotInItsName) {
    for (const char* name : {"photos.2024", "v1.2", "pics.pcx"}) {
        fs::create_directory(dataDir / name);
        fs::create_directory(programDir / name);
        // Three spellings: an absolute path, a bare name and "./name". The folder exists under
        // both roots, so each spelling finds one.
        for (const std::string& given : {(dataDir / name).string(), std::string(name), "./" + std::string(name)}) {
            job.inputRoot = given;
            job.inputPath.clear();
            job.outputFolder.clear();
            EXPECT_EQ(errorOf(), "") << given;
            // An absolute path keeps its own folder, and a relative one is resolved below the
            // program folder. For example, "v1.2" becomes programDir + "/v1.2/", always with a
            // trailing separator.
            const std::string expected = (given.starts_with("/") ? dataDir : programDir).str() + "/" + name + "/";
            EXPECT_EQ(job.inputRoot, expected) << given;
            // With no output folder given, the normalised input folder serves as the output.
            EXPECT_EQ(job.outputFolder, expected) << given;
            EXPECT_EQ(job.inputPath, "") << given;
        }
    }
    // A dotted name that is no folder is still a file name.
    job.inputRoot = (dataDir / "v9.9").string();
    // "v9.9" exists as nothing, so its dot makes it a file name, and a missing file is reported.
    EXPECT_EQ(errorOf(), "Error: Invalid input file");
}

TEST_F(BatchValidation, InputFileKeepsItsPathAndFillsTheOutputFromItsFolder) {
    job.inputRoot = (dataDir / "in" / "a.pcx").string();
    job.outputFolder.clear();
    EXPECT_EQ(errorOf(), "");
    EXPECT_EQ(job.inputPath, (dataDir / "in" / "a.pcx").string());
    EXPECT_EQ(job.inputRoot, "");
    // A named file's output folder is its own folder, with a trailing "/" added.
    EXPECT_EQ(job.outputFolder, (dataDir / "in").string() + "/");
}

TEST_F(BatchValidation, BareInputFileNameWritesIntoTheProgramFolder) {
    writeFile(programDir / "b.pcx", "data");
    const fs::path cwd = fs::current_path();
    // The current folder is restored right after the check, before any expectation, so later tests
    // run in the usual folder.
    fs::current_path(programDir.path());  // the file itself is looked for in the current folder
    job.inputRoot = "b.pcx";
    job.outputFolder.clear();
    const std::string error = errorOf();
    fs::current_path(cwd);
    EXPECT_EQ(error, "");
    EXPECT_EQ(job.inputPath, "b.pcx");
    // A bare name has no folder part, so the output goes into the program folder.
    EXPECT_EQ(job.outputFolder, job.programFolder);
}

TEST_F(BatchValidation, FolderErrors) {
    struct Case {
        const char* input;
        const char* output;
        const char* error;
    };
    const Case cases[] = {
        {"../pics", nullptr, "Error: Incorrect input folder"},
        {"..", nullptr, "Error: Incorrect input folder"},
        {"nosuch", nullptr, "Error: Invalid input folder"},
        {nullptr, "../out", "Error: Incorrect output folder"},
        {nullptr, "nosuch", "Error: Invalid output folder"},
        {nullptr, "/nonexistent-pixalto-folder/x", "Error: Invalid output folder"},
    };
    for (const Case& c : cases) {
        // Resets job and settings before each case; a null input or output keeps the fixture's
        // valid folder, so only one side is wrong.
        SetUp();
        if (c.input) job.inputRoot = c.input;
        if (c.output) job.outputFolder = c.output;
        EXPECT_EQ(errorOf(), c.error) << (c.input ? c.input : c.output);
    }
    EXPECT_FALSE(fs::exists(programDir / "nosuch")) << "the output folder is never created";
    EXPECT_FALSE(fs::exists("/nonexistent-pixalto-folder"));
}

TEST_F(BatchValidation, RelativeFoldersAreBelowTheProgramFolder) {
    const std::string pics = job.programFolder + "pics/";
    // With or without "./" and a trailing "/", each spelling resolves to the same folder, ending
    // in exactly one separator.
    for (const char* input : {"pics", "./pics", "pics/"}) {
        job.inputRoot = input;
        job.outputFolder = "./pics";
        EXPECT_EQ(errorOf(), "") << input;
        EXPECT_EQ(job.inputRoot, pics) << input;
        EXPECT_EQ(job.outputFolder, pics) << input;
    }
}

TEST_F(BatchValidation, AbsoluteFolderGetsItsTrailingSeparatorAndServesAsOutput) {
    job.outputFolder.clear();
    EXPECT_EQ(errorOf(), "");
    // The absolute default input gains its trailing separator, and the cleared output takes on
    // that same string.
    EXPECT_EQ(job.inputRoot, (dataDir / "in").string() + "/");
    EXPECT_EQ(job.outputFolder, job.inputRoot);
}

// "JPG" fails while "jpg" passes, and an empty type is filled in as "bmp".
TEST_F(BatchValidation, ConversionTypeIsMatchedExactlyAndDefaultsToTheFirstFormat) {
    job.outputExtension = "JPG";
    EXPECT_EQ(errorOf(), "Error: Invalid conversion type");
    SetUp();
    job.outputExtension = "jpg";
    EXPECT_EQ(errorOf(), "");
    SetUp();
    job.outputExtension.clear();
    EXPECT_EQ(errorOf(), "");
    EXPECT_EQ(job.outputExtension, "bmp");
}

// Sets a format's bit depth as a user does: with its "--<ext>-bpp" option.
void setBitDepth(ConversionSettings& s, const std::string& ext, int depth) {
    const std::string name = upperAscii("--" + ext + "-bpp");
    const SettingOption* option = findSettingOption(name);
    if (!option) {
        ADD_FAILURE() << "no option " << name;
        return;
    }
    storeSettingValue(*option, std::to_string(depth), s);
}

// With every format set to the invalid depth 7, only the chosen format's error appears. Each of
// its allowed depths, and 0, then passes while all the others stay at 7.
TEST_F(BatchValidation, EveryFormatChecksOnlyItsOwnBitDepth) {
    for (const std::string& ext : outputExtensions()) {
        // An invalid depth for every format but the chosen one never matters.
        SetUp();
        for (const std::string& other : outputExtensions()) setBitDepth(settings, other, 7);
        job.outputExtension = ext;
        EXPECT_EQ(errorOf(), "Error: Invalid " + ext + "-bpp value");
        // Each allowed depth and 0 pass.
        std::vector<int> depths = allowedDepthList(ext);
        depths.push_back(0);
        for (int depth : depths) {
            SetUp();
            job.outputExtension = ext;
            for (const std::string& other : outputExtensions()) setBitDepth(settings, other, 7);
            setBitDepth(settings, ext, depth);
            EXPECT_EQ(errorOf(), "") << ext << " " << depth;
        }
    }
    SetUp();
    settings.bmpBpp = 16;
    // 16 passes for bmp but fails for png below, so the allowed depths are per format.
    EXPECT_EQ(errorOf(), "") << "16 is one of BMP's depths";
    SetUp();
    job.outputExtension = "png";
    settings.pngBpp = 16;
    EXPECT_EQ(errorOf(), "Error: Invalid png-bpp value");
}

TEST_F(BatchValidation, QualityRangesApplyToTheirOwnFormatOnly) {
    struct Case {
        const char* ext;
        int32_t jpg;
        int32_t webp;
        const char* error;
    };
    // The quality range is 1 to 100 at both ends, and only the chosen format's quality is checked:
    // png passes with jpg 0 and webp 101.
    const Case cases[] = {
        {"jpg", 0, 100, "Error: Invalid jpg-quality value"},
        {"jpg", 101, 100, "Error: Invalid jpg-quality value"},
        {"jpg", 1, 0, ""},
        {"jpg", 100, 0, ""},
        {"png", 0, 101, ""},
        {"webp", 95, 0, "Error: Invalid webp-quality value"},
        {"webp", 0, 101, "Error: Invalid webp-quality value"},
        {"webp", 0, 1, ""},
    };
    for (const Case& c : cases) {
        SetUp();
        job.outputExtension = c.ext;
        settings.jpgQuality = c.jpg;
        settings.webpQuality = c.webp;
        EXPECT_EQ(errorOf(), c.error) << c.ext << " " << c.jpg << " " << c.webp;
    }
}

TEST_F(BatchValidation, TransformAndAdjustmentRanges) {
    struct Case {
        const char* what;
        void (*set)(ConversionSettings&);
        const char* error;
    };
    // Sizes are checked only with resizing on, width before height, and only 0 fails, since
    // negative sizes pass. Brightness and contrast allow -100 to 100, and gamma 0.01 to 9.99 (NaN
    // fails), all only with colour correction on, brightness checked before gamma. The watermark
    // image is checked only when doWatermark is 2.
    const Case cases[] = {
        {"width 0 without resizing", [](ConversionSettings& s) { s.imageWidth = 0; }, ""},
        {"width 0", [](ConversionSettings& s) { s.doImageResize = 1, s.imageHeight = 10; }, "Error: Invalid width value"},
        {"height 0", [](ConversionSettings& s) { s.doImageResize = 1, s.imageWidth = 10; }, "Error: Invalid height value"},
        {"both 0", [](ConversionSettings& s) { s.doImageResize = 1; }, "Error: Invalid width value"},
        {"negative sizes", [](ConversionSettings& s) { s.doImageResize = 1, s.imageWidth = -5, s.imageHeight = -1; }, ""},
        {"brightness -101", [](ConversionSettings& s) { s.doImageColorCorrection = 1, s.imageBrightness = -101; }, "Error: Invalid brightness value"},
        {"brightness 101", [](ConversionSettings& s) { s.doImageColorCorrection = 1, s.imageBrightness = 101; }, "Error: Invalid brightness value"},
        {"brightness off", [](ConversionSettings& s) { s.imageBrightness = 500; }, ""},
        {"brightness limits", [](ConversionSettings& s) { s.doImageColorCorrection = 1, s.imageBrightness = -100, s.imageContrast = 100; }, ""},
        {"contrast -101", [](ConversionSettings& s) { s.doImageColorCorrection = 1, s.imageContrast = -101; }, "Error: Invalid contrast value"},
        {"contrast 101", [](ConversionSettings& s) { s.doImageColorCorrection = 1, s.imageContrast = 101; }, "Error: Invalid contrast value"},
        {"gamma 10", [](ConversionSettings& s) { s.doImageColorCorrection = 1, s.imageGamma = 10.0f; }, "Error: Invalid gamma value"},
        {"gamma 0", [](ConversionSettings& s) { s.doImageColorCorrection = 1, s.imageGamma = 0.0f; }, "Error: Invalid gamma value"},
        {"gamma 0.0099", [](ConversionSettings& s) { s.doImageColorCorrection = 1, s.imageGamma = 0.0099f; }, "Error: Invalid gamma value"},
        {"gamma nan", [](ConversionSettings& s) { s.doImageColorCorrection = 1, s.imageGamma = std::numeric_limits<float>::quiet_NaN(); }, "Error: Invalid gamma value"},
        {"gamma 9.99", [](ConversionSettings& s) { s.doImageColorCorrection = 1, s.imageGamma = 9.99f; }, ""},
        {"gamma 0.01", [](ConversionSettings& s) { s.doImageColorCorrection = 1, s.imageGamma = 0.01f; }, ""},
        {"brightness before gamma", [](ConversionSettings& s) { s.doImageColorCorrection = 1, s.imageBrightness = 200, s.imageGamma = 20.0f; }, "Error: Invalid brightness value"},
        {"watermark picture missing", [](ConversionSettings& s) { s.doWatermark = 2, s.wmImage = "/nonexistent-pixalto-folder/w.png"; }, "Error: Invalid watermark image"},
        {"watermark picture empty path", [](ConversionSettings& s) { s.doWatermark = 2, s.wmImage = ""; }, "Error: Invalid watermark image"},
        {"watermark picture off", [](ConversionSettings& s) { s.wmImage = "/nonexistent-pixalto-folder/w.png"; }, ""},
    };
    for (const Case& c : cases) {
        SetUp();
        c.set(settings);
        EXPECT_EQ(errorOf(), c.error) << c.what;
    }
}

// The picture must be one FreeImage reads; anything else stops the run
// before a file is written.
TEST_F(BatchValidation, WatermarkPictureMustLoad) {
    // An empty file, a single byte and a cut-off file all fail to load, so each one stops the
    // check.
    for (const std::string& bytes : {std::string(), std::string("x"), std::string("\x89PNG\r\n\x1a\n", 8) + "cut"}) {
        SetUp();
        settings.doWatermark = 2;
        settings.wmImage = (dataDir / "w.png").string();
        writeFile(dataDir / "w.png", bytes);
        EXPECT_EQ(errorOf(), "Error: Invalid watermark image") << bytes.size();
    }
    SetUp();
    settings.doWatermark = 2;
    settings.wmImage = (dataDir / "w.gif").string();
    // A 4x3 8-bit picture saved as GIF is something FreeImage reads back, so the same check
    // passes.
    Bitmap gif(FreeImage_Allocate(4, 3, 8));
    ASSERT_TRUE(FreeImage_Save(FIF_GIF, gif.get(), settings.wmImage.c_str()));
    EXPECT_EQ(errorOf(), "");
}

TEST_F(BatchValidation, WatermarkFontThatCannotBeLoaded) {
    settings.doWatermark = 1;
    settings.wmFont = "Pixalto No Such Face Qzx";
    // A text watermark (doWatermark 1) needs a font that loads; an unknown face name fails.
    EXPECT_EQ(errorOf(), "Error: Invalid watermark font");
    SetUp();
    settings.doWatermark = 1;
    settings.wmFont = "Arial";  // Liberation Sans stands in for it
    EXPECT_EQ(errorOf(), "");
}

TEST_F(BatchValidation, OnlyTheFirstProblemIsReported) {
    job.inputRoot = "../x";
    job.outputFolder = "nosuch";
    job.outputExtension = "JPG";
    settings.doImageResize = 1;
    // Four settings are wrong, yet only the input folder is reported, so it is checked first and
    // the check stops there.
    EXPECT_EQ(errorOf(), "Error: Incorrect input folder");
}

// With debug on, the listing prints the input and output as given, before normalisation, then the
// format's lines, and only the groups that are switched on. Flip, greyscale, frame, watermark,
// mask, timestamp and subfolder lines always appear.
TEST_F(BatchValidation, DebugListingWithDefaultsForBmp) {
    job.debug = true;
    const std::string input = job.inputRoot;
    bool ok = false;
    const Lines lines = validate(&ok);
    EXPECT_TRUE(ok);
    const Lines expected = {
        "Input: " + input,
        "Output: " + (dataDir / "out").string(),
        "Conversion: bmp",
        "BMP BPP: 0",
        "BMP Compression: none",
        "BMP Color Table: auto",
        "Flip Horizontal: 0",
        "Flip Vertical: 0",
        "Greyscale: 0",
        "Frame: none",
        "Watermark: none",
        "Filename Mask: %filename%.%ext%",
        "File Timestamp: current",
        "Keep Subfolders: 1",
    };
    EXPECT_EQ(lines, expected);
}

// Every group is switched on. Numeric settings appear by name: tiff compression 4 as deflate,
// colour mode 1 as cmyk, resize type 1 as largeimages, algorithm 5 as lanczos, dither 3 as
// bayer16, boundary 1 as frame, position 4 as middlecenter.
TEST_F(BatchValidation, DebugListingWithEveryGroupOn) {
    job.debug = true;
    job.outputExtension = "tiff";
    job.outputFolder.clear();
    settings.tiffBpp = 24;
    settings.tiffCompression = 4;
    settings.tiffColorMode = 1;
    settings.doImageRotation = 1;
    settings.imageRotationType = 1;
    settings.imageRotation = -90;
    settings.imageRotationBackColor = "FF0000";
    settings.doImageResize = 1;
    settings.imageWidth = 50;
    settings.imageWidthUnit = 1;
    settings.imageHeight = 20;
    settings.keepAspectRatio = 1;
    settings.imageResizeType = 1;
    settings.imageResizeAlgorithm = 5;
    settings.doImageFlipVertical = 1;
    settings.doImageColorCorrection = 1;
    settings.imageBrightness = -7;
    settings.imageContrast = 12;
    settings.imageGamma = 1.5f;
    settings.imageInvert = 1;
    settings.doImageGreyscale = 1;
    settings.doImageThreshold = 1;
    settings.imageThreshold = 128;
    settings.doImageDither = 1;
    settings.imageDitherAlgorithm = 3;
    settings.doFrame = 1;
    settings.frameSolidLeft = 1;
    settings.frameSolidRight = 2;
    settings.frameSolidTop = 3;
    settings.frameSolidBottom = 4;
    settings.frameSolidLeftColor = "111111";
    settings.frameSolidRightColor = "222222";
    settings.frameSolidTopColor = "333333";
    settings.frameSolidBottomColor = "444444";
    settings.frameSolidOpacity = 200;
    settings.doWatermark = 2;
    settings.wmImage = (dataDir / "w.gif").string();
    // The watermark picture must exist and load, or validation would stop at "Invalid watermark
    // image" before the listing is complete.
    const Bitmap mark(FreeImage_Allocate(4, 3, 8));
    ASSERT_TRUE(FreeImage_Save(FIF_GIF, mark.get(), settings.wmImage.c_str()));
    settings.wmImageGreyscale = 1;
    settings.wmImageOpacity = 128;
    settings.wmImageBoundary = 1;
    settings.wmImagePosition = 4;
    settings.wmImageXOffset = -3;
    settings.wmImageYOffset = 7;
    settings.wmImageRotation = 45;
    settings.filenameMask = "%filename%_%n%.%ext%";
    settings.fileTimestamp = 2;
    settings.customTimestamp = 1700000000;
    settings.keepSubfolders = 0;

    const std::string in = (dataDir / "in").string();
    bool ok = false;
    const Lines lines = validate(&ok);
    EXPECT_TRUE(ok);
    // The output line shows the derived folder, the input plus "/", while the input line keeps the
    // form it was given.
    const Lines expected = {
        "Input: " + in,
        "Output: " + in + "/",
        "Conversion: tiff",
        "TIFF BPP: 24",
        "TIFF Compression: deflate",
        "TIFF Color Mode: cmyk",
        "Image Rotation Type: advanced",
        "Image Rotation: -90",
        "Image Rotation Back Color: FF0000",
        "Width: 50 percent",
        "Height: 20 pixels",
        "Keep Aspect Ratio: 1",
        "Image Resize Type: largeimages",
        "Image Resize Algorithm: lanczos",
        "Flip Horizontal: 0",
        "Flip Vertical: 1",
        "Brightness: -7",
        "Contrast: 12",
        "Gamma: 1.50",
        "Invert: 1",
        "Greyscale: 1",
        "Image Threshold: 128",
        "Image Dithering Algorithm: bayer16",
        "Frame: solid",
        "Frame left: 1",
        "Frame right: 2",
        "Frame top: 3",
        "Frame bottom: 4",
        "Frame left color: 111111",
        "Frame right color: 222222",
        "Frame top color: 333333",
        "Frame bottom color: 444444",
        "Frame opacity: 200",
        "Watermark: image",
        "Watermark image: " + settings.wmImage,
        "Watermark greyscale: 1",
        "Watermark opacity: 128",
        "Watermark boundary: frame",
        "Watermark position: middlecenter",
        "Watermark offset (x/y): -3/7",
        "Watermark rotation: 45",
        "Watermark size/mode: fixed",
        "Filename Mask: %filename%_%n%.%ext%",
        "File Timestamp: custom",
        "Custom Timestamp: 1700000000",
        "Keep Subfolders: 0",
    };
    EXPECT_EQ(lines, expected);
}

// Style 3 is printed as bolditalic, effect 2 as the spelling "strikethrought", alignment 1 as
// center and position 0 as topleft. The block is compared from "Watermark: text" on.
TEST_F(BatchValidation, DebugListingOfATextWatermark) {
    job.debug = true;
    settings.doWatermark = 1;
    settings.wmText = "Hello %filename%";
    settings.wmFont = "DejaVu Sans";
    settings.wmFontSize = 20;
    settings.wmFontLeading = 2;
    settings.wmFontColor = "FF8000";
    settings.wmFontStyle = 3;
    settings.wmFontEffect = 2;
    settings.wmTextAntialiasing = 1;
    settings.wmTextAlignment = 1;
    settings.wmTextPadding = 4;
    settings.wmTextOpacity = 100;
    settings.wmBackColor = "0000FF";
    settings.wmBackOpacity = 50;
    settings.wmTextBoundary = 1;
    settings.wmTextPosition = 0;
    settings.wmTextXOffset = 5;
    settings.wmTextYOffset = -6;
    settings.wmTextRotation = 30;
    Lines lines = validate();
    const Lines expected = {
        "Watermark: text",
        "Watermark text: Hello %filename%",
        "Watermark font: DejaVu Sans",
        "Watermark font size: 20",
        "Watermark font leading: 2",
        "Watermark font color: FF8000",
        "Watermark font style: bolditalic",
        "Watermark font effect: strikethrought",
        "Watermark text antialiasing: 1",
        "Watermark text alignment: center",
        "Watermark text padding: 4",
        "Watermark text opacity: 100",
        "Watermark background color: 0000FF",
        "Watermark background opacity: 50",
        "Watermark boundary: frame",
        "Watermark position: topleft",
        "Watermark offset (x/y): 5/-6",
        "Watermark rotation: 30",
        "Watermark size/mode: fixed",
        "Filename Mask: %filename%.%ext%",
    };
    const auto first = std::find(lines.begin(), lines.end(), expected.front());
    ASSERT_NE(first, lines.end());
    // std::min cuts the slice at the end of the listing, so a listing that is too short shows up
    // as a mismatch.
    EXPECT_EQ(Lines(first, std::min(lines.end(), first + static_cast<long>(expected.size()))), expected);
}

TEST_F(BatchValidation, DebugLinesOfEachFormat) {
    settings.pngCompression = 1;
    settings.pngInterlaced = 1;
    settings.exrCompression = 2;
    settings.tgaCompression = 1;
    settings.bmpCompression = 1;
    settings.bmpColorTable = 1;
    settings.jpgQuality = 80;
    settings.jpgChroma = 2;
    settings.jpgSaveAs = 3;
    settings.webpQuality = 75;
    settings.gifBpp = 8;
    // Settings are left alone across cases while job is rebuilt, so each format's values set above
    // show up only under their own format.
    const std::pair<const char*, Lines> cases[] = {
        {"bmp", {"BMP BPP: 0", "BMP Compression: rle", "BMP Color Table: exact"}},
        {"dds", {"DDS BPP: 0"}},
        {"exr", {"EXR BPP: 0", "EXR Compression: piz"}},
        {"gif", {"GIF BPP: 8"}},
        {"jpg", {"JPG BPP: 0", "JPG Quality: 80", "JPG Chroma Subsampling: medium", "JPG Save As: progressive"}},
        {"png", {"PNG BPP: 0", "PNG Compression: zlib1", "PNG Interlaced: 1"}},
        {"tga", {"TGA BPP: 0", "TGA Compression: rle"}},
        {"wbmp", {"WBMP BPP: 0"}},
        {"webp", {"WEBP BPP: 0", "WEBP Quality: 75"}},
        {"xpm", {"XPM BPP: 0"}},
    };
    for (const auto& [ext, formatLines] : cases) {
        job = RunRequest{};
        job.programFolder = programDir.str() + "/";
        job.inputRoot = (dataDir / "in").string();
        job.outputExtension = ext;
        job.debug = true;
        const Lines lines = validate();
        ASSERT_GE(lines.size(), 3 + formatLines.size()) << ext;
        EXPECT_EQ(lines[2], std::string("Conversion: ") + ext);
        EXPECT_EQ(Lines(lines.begin() + 3, lines.begin() + 3 + static_cast<long>(formatLines.size())), formatLines)
            << ext;
        EXPECT_EQ(lines[3 + formatLines.size()], "Flip Horizontal: 0") << ext;
    }
}

// The listing runs up to the failing group and ends with its error line: the width and height
// lines come right before "Invalid height value".
TEST_F(BatchValidation, DebugListingStopsAtTheFirstError) {
    job.debug = true;
    settings.doImageResize = 1;
    settings.imageWidth = 10;
    bool ok = true;
    const Lines lines = validate(&ok);
    EXPECT_FALSE(ok);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(Lines(lines.end() - 3, lines.end()),
              (Lines{"Width: 10 pixels", "Height: 0 pixels", "Error: Invalid height value"}));

    SetUp();
    job.debug = true;
    job.outputExtension = "png";
    // 2 is not a png depth, so the listing stops right after the png lines.
    settings.pngBpp = 2;
    const Lines pngLines = validate();
    EXPECT_EQ(pngLines.back(), "Error: Invalid png-bpp value");
    EXPECT_EQ(pngLines.size(), 3u + 3 + 1) << "input, output, conversion, three png lines, the error";
}

}  // namespace
}  // namespace pixalto
