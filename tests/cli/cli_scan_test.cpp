// The option scan and the profile loader: which fields each option sets,
// which option errors stop the scan, and how profiles mix with options.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <set>
#include <vector>
#include <type_traits>
#include <string>
#include <sstream>

#include "cli/command_line.h"
#include "cli/setting_options.h"
#include "core/ascii_case.h"
#include "tests/support/test_support.h"

namespace pixalto {
namespace {

// Everything one scan produces: the settings it edits, the job it fills in and the scan's own
// result.
struct Scanned {
    ConversionSettings settings;
    RunRequest job;
    CommandLineScan scan;
};

Scanned scanOf(const Parameters& params) {
    Scanned s;
    // The scan starts from the defaults, so any field the parameters leave alone keeps its default
    // value.
    applyDefaults(s.settings, true);
    s.scan = scanCommandLine(params, s.settings, s.job);
    return s;
}

// Brackets each parameter so that blanks and empty parameters show in failure messages: {"-i", ""}
// gives "[-i][]".
std::string joined(const Parameters& params) {
    std::string out;
    for (const std::string& p : params) out += "[" + p + "]";
    return out;
}

// A missing value, an empty value, a value that starts like an option (though "--wm-text=-x" is
// accepted), a valued option given bare and an unreadable profile end the scan with an error.
// Unknown keys, a short option written with '=', lone dashes and an empty parameter do not.
TEST(ScanTest, OptionErrorsAndWhatIsNotAnError) {
    const std::string incorrect = "Incorrect number of parameters";
    const struct {
        Parameters params;
        std::string error;
    } cases[] = {
        {{"-i", "-o"}, incorrect},
        {{"-i"}, incorrect},
        {{"--input=-x.pcx"}, incorrect},
        {{"--input"}, incorrect},
        {{"--jpg-quality", "-i", "a.pcx"}, incorrect},
        {{"-i", "a.pcx", "-c"}, incorrect},
        {{"-i", "a.pcx", "-o", "--output=x"}, ""},  // the short form's value is the next parameter's value part
        {{"-i", "a.pcx", "--wm-text="}, incorrect},
        {{"-i", "a.pcx", "--gamma=--1"}, incorrect},
        {{"-i", "a.pcx", "--dither"}, incorrect},
        {{"--profile="}, incorrect},
        {{"--profile=/nonexistent/p.ini", "-i", "a.pcx"}, "Invalid profile file"},
        {{"--wm-text=-x", "-i", "a.pcx"}, ""},
        {{"x", "-v", "--VERSION", "-h", "--help", "-?", "-U", "-T"}, ""},
        {{"-i=x", "--no-such-option=1", "--", "-", ""}, ""},
        {{"-i", "a.pcx", "--wm-text=\"never closed", "--jpg-quality"}, ""},  // swallowed by the open quote
    };
    // An empty errorText means the scan met no option error.
    for (const auto& c : cases) EXPECT_EQ(scanOf(c.params).scan.errorText, c.error) << joined(c.params);
}

TEST(ScanTest, InputMarksAConsoleRunEvenWhenItsValueFails) {
    // Giving -i marks a console run even when its value is missing or rejected; "-i=a.pcx" is not
    // the input option and leaves it unmarked, while upper-case -I counts.
    EXPECT_EQ(scanOf({"-i"}).job.consoleRun, true);
    EXPECT_EQ(scanOf({"--input=-x"}).job.consoleRun, true);
    EXPECT_EQ(scanOf({"--jpg-quality=90"}).job.consoleRun, false);
    EXPECT_EQ(scanOf({"-i=a.pcx"}).job.consoleRun, false);
    EXPECT_EQ(scanOf({"-I", "a.pcx"}).job.consoleRun, true);
}

TEST(ScanTest, TheFirstErrorEndsTheScanAndKeepsEarlierValues) {
    // The scan stops at "--width", which has no value: the first quality and -q are kept, while
    // --height, -p and the second quality are never reached.
    const Scanned s = scanOf({"--jpg-quality=50", "-q", "--width", "--height=7", "-p", "--jpg-quality=60"});
    EXPECT_EQ(s.scan.errorText, "Incorrect number of parameters");
    EXPECT_EQ(s.settings.jpgQuality, 50);
    EXPECT_EQ(s.settings.imageHeight, 0);
    EXPECT_TRUE(s.scan.quiet);
    EXPECT_FALSE(s.scan.pause);
}

// Each case scans its parameters from the defaults and checks only the fields it names.
TEST(ScanTest, OptionsSetTheirFieldsAndSwitchTheirGroupsOn) {
    using Check = std::function<void(const Scanned&)>;
    const struct {
        Parameters params;
        Check check;
    } cases[] = {
        {{"-i", "/p/a.pcx", "-o", "/out", "-c", "png"},
         [](const Scanned& s) {
             EXPECT_EQ(s.job.inputRoot, "/p/a.pcx");
             EXPECT_EQ(s.job.outputFolder, "/out");
             EXPECT_EQ(s.job.outputExtension, "png");
         }},
        {{"--input=A.PCX", "--output=Out", "--conversion=JPG"},
         [](const Scanned& s) {
             EXPECT_EQ(s.job.inputRoot, "A.PCX");
             EXPECT_EQ(s.job.outputFolder, "Out");
             EXPECT_EQ(s.job.outputExtension, "JPG");
         }},
        {{"-i", "\"/my", "pictures/a", "b.pcx\"", "-c", "\"jpg\""},
         [](const Scanned& s) {
             // A value that opens with a quote takes the following parameters, joined by single
             // blanks, up to the one that closes the quote; the quotes themselves are dropped.
             EXPECT_EQ(s.job.inputRoot, "/my pictures/a b.pcx");
             EXPECT_EQ(s.job.outputExtension, "jpg");
         }},
        {{"-q", "-p", "-d"},
         [](const Scanned& s) {
             EXPECT_TRUE(s.scan.quiet);
             EXPECT_TRUE(s.scan.pause);
             EXPECT_TRUE(s.job.debug);
         }},
        {{"--QUIET=no", "--pause=0", "--debug=off"},
         [](const Scanned& s) {
             // A long switch given a value is switched on, whatever the value says.
             EXPECT_TRUE(s.scan.quiet);
             EXPECT_TRUE(s.scan.pause);
             EXPECT_TRUE(s.job.debug);
         }},
        {{"-q=1", "-P=1", "-d=1"},  // a short switch must stand alone
         [](const Scanned& s) {
             // The "=1" forms are not recognised, so none of the three flags is set.
             EXPECT_FALSE(s.scan.quiet);
             EXPECT_FALSE(s.scan.pause);
             EXPECT_FALSE(s.job.debug);
         }},
        {{"--bmp-bpp=$18", "--gif-bpp=24bit", "--png-bpp=abc", "--JPG-QUALITY=90", "--Webp-Quality=%111"},
         [](const Scanned& s) {
             // Option names match in any case. "$18" is read as hex, giving 24; "24bit" keeps its
             // leading digits; "abc" gives 0; "%111" is read as binary, giving 7.
             EXPECT_EQ(s.settings.bmpBpp, 24);
             EXPECT_EQ(s.settings.gifBpp, 24);
             EXPECT_EQ(s.settings.pngBpp, 0);
             EXPECT_EQ(s.settings.jpgQuality, 90);
             EXPECT_EQ(s.settings.webpQuality, 7);
         }},
        {{"--dither=bayer8"},
         [](const Scanned& s) {
             // A dither option switches dithering on; "bayer8" is stored as its place in the
             // keyword list, 2.
             EXPECT_EQ(s.settings.doImageDither, 1);
             EXPECT_EQ(s.settings.imageDitherAlgorithm, 2);
         }},
        {{"--dither=xyz"},
         [](const Scanned& s) {
             // An unknown keyword stores 0 but still switches dithering on.
             EXPECT_EQ(s.settings.doImageDither, 1);
             EXPECT_EQ(s.settings.imageDitherAlgorithm, 0);
         }},
        {{"--width=50", "--width-unit= percent ", "--height=$20", "--resize-algorithm=lanczos"},
         [](const Scanned& s) {
             // Any resize option switches resizing on; " percent " is trimmed and stored as 1,
             // "$20" is hex for 32, and lanczos is place 5.
             EXPECT_EQ(s.settings.doImageResize, 1);
             EXPECT_EQ(s.settings.imageWidth, 50);
             EXPECT_EQ(s.settings.imageWidthUnit, 1);
             EXPECT_EQ(s.settings.imageHeight, 32);
             EXPECT_EQ(s.settings.imageResizeAlgorithm, 5);
         }},
        {{"--width=0"}, [](const Scanned& s) { EXPECT_EQ(s.settings.doImageResize, 0); }},
        {{"--height=abc", "--width=0"}, [](const Scanned& s) { EXPECT_EQ(s.settings.doImageResize, 0); }},
        {{"--width=0", "--height=10"},
         [](const Scanned& s) {
             // A zero width keeps resizing off unless another size is non-zero, as with height 10
             // here or -5 below; an unreadable height counts as 0.
             EXPECT_EQ(s.settings.doImageResize, 1);
             EXPECT_EQ(s.settings.imageWidth, 0);
         }},
        {{"--height=-5"}, [](const Scanned& s) { EXPECT_EQ(s.settings.doImageResize, 1); }},
        {{"--gamma=2.5", "--invert", "--rotation=90", "--threshold=128"},
         [](const Scanned& s) {
             // Gamma, invert, rotation and threshold each switch their own group on.
             EXPECT_EQ(s.settings.doImageColorCorrection, 1);
             EXPECT_FLOAT_EQ(s.settings.imageGamma, 2.5f);
             EXPECT_EQ(s.settings.imageInvert, 1);
             EXPECT_EQ(s.settings.doImageRotation, 1);
             EXPECT_EQ(s.settings.imageRotation, 90);
             EXPECT_EQ(s.settings.doImageThreshold, 1);
             EXPECT_EQ(s.settings.imageThreshold, 128);
         }},
        {{"--gamma=abc"},
         [](const Scanned& s) {
             // An unreadable decimal stores 0.0 but still switches color correction on.
             EXPECT_EQ(s.settings.doImageColorCorrection, 1);
             EXPECT_FLOAT_EQ(s.settings.imageGamma, 0.0f);
         }},
        {{"--wm-text=Hi", "--wm-image=logo.png"},
         [](const Scanned& s) {
             // The later watermark option decides doWatermark: the image last gives 2, and in the
             // next case the text last gives 1.
             EXPECT_EQ(s.settings.doWatermark, 2);
             EXPECT_EQ(s.settings.wmText, "Hi");
             EXPECT_EQ(s.settings.wmImage, "logo.png");
         }},
        {{"--wm-image=logo.png", "--wm-text=\"Hello", "World\""},
         [](const Scanned& s) {
             EXPECT_EQ(s.settings.doWatermark, 1);
             EXPECT_EQ(s.settings.wmText, "Hello World");
         }},
        {{"--fr-solid-left=5", "--fr-solid-opacity=128", "--wm-solid-opacity=7", "--fr-solid-top-color=FF0000"},
         [](const Scanned& s) {
             // A frame option switches frames on, and a color is stored as the text given; the
             // opacity keeps the 128 from --fr-solid-opacity.
             EXPECT_EQ(s.settings.doFrame, 1);
             EXPECT_EQ(s.settings.frameSolidLeft, 5);
             EXPECT_EQ(s.settings.frameSolidOpacity, 128);  // the profile-only key is unknown here
             EXPECT_EQ(s.settings.frameSolidTopColor, "FF0000");
         }},
        {{"--png-interlaced=0", "--keep-aspect-ratio", "--no-subfolders", "--flip-vertical"},
         [](const Scanned& s) {
             // A switch stores 1 even when given "0"; --no-subfolders stores 0 in keepSubfolders,
             // and the horizontal flip keeps its 0.
             EXPECT_EQ(s.settings.pngInterlaced, 1);
             EXPECT_EQ(s.settings.keepAspectRatio, 1);
             EXPECT_EQ(s.settings.keepSubfolders, 0);
             EXPECT_EQ(s.settings.doImageFlipVertical, 1);
             EXPECT_EQ(s.settings.doImageFlipHorizontal, 0);
         }},
        {{"--filename-mask=\"%filename% copy.%ext%\"", "--file-timestamp=custom",
          "--file-timestamp-custom=$7FFFFFFF"},
         [](const Scanned& s) {
             // The quoted mask keeps its inner blank, "custom" is keyword place 2, and "$7FFFFFFF"
             // is hex for the largest int32.
             EXPECT_EQ(s.settings.filenameMask, "%filename% copy.%ext%");
             EXPECT_EQ(s.settings.fileTimestamp, 2);
             EXPECT_EQ(s.settings.customTimestamp, INT32_MAX);
         }},
        {{"--tiff-compression=lzw", "--png-compression=zip", "--raw-load-as=48hs", "--wm-font-effect=strikethrought"},
         [](const Scanned& s) {
             // Each keyword is stored as its place in its option's list: 6, 1, 4 and 2 here, with
             // "strikethrought" taken as written.
             EXPECT_EQ(s.settings.tiffCompression, 6);
             EXPECT_EQ(s.settings.pngCompression, 1);
             EXPECT_EQ(s.settings.rawLoadAs, 4);
             EXPECT_EQ(s.settings.wmFontEffect, 2);
         }},
        {{"--input-format=bmp", "--output-format=png", "--wm-text-scale=50", "--inputformat"},
         [](const Scanned& s) {  // no option sets these
             // These fields keep the defaults pcx, bmp and 10, and the unknown "--inputformat" is
             // no error.
             EXPECT_EQ(s.settings.inputFormat, "pcx");
             EXPECT_EQ(s.settings.outputFormat, "bmp");
             EXPECT_EQ(s.settings.wmTextScale, 10);
             EXPECT_EQ(s.scan.errorText, "");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(joined(c.params));
        // Each case gets a fresh scan from the defaults, so no case sees another's settings.
        const Scanned s = scanOf(c.params);
        c.check(s);
    }
}

// A setting option as the user guide (README.md) lists it.
struct DocumentedOption {
    std::string name;                   // upper case, with the leading "--"
    std::string kind;                   // keyword, number, decimal, text or switch
    std::vector<std::string> keywords;  // keyword kind: the words in their documented order
};

// The keywords of a table cell: "A, B (note), C; remark" gives A, B, C.
std::vector<std::string> keywordsOf(const std::string& cell) {
    // Only the part before the first ';' counts; it is split at commas, and only the first
    // blank-separated word of each item is kept, so a note after a word is dropped and an
    // all-blank item adds nothing.
    std::vector<std::string> words;
    std::istringstream items(cell.substr(0, cell.find(';')));
    for (std::string item; std::getline(items, item, ',');) {
        std::istringstream word(item);
        std::string first;
        if (word >> first) words.push_back(first);
    }
    return words;
}

// Every setting option of the guide's tables from its input options on, and
// the bit-depth options named in its text.
std::vector<DocumentedOption> documentedSettingOptions() {
    // The guide is read from the source tree, so this test follows every change to its tables.
    std::istringstream guide(test::readFile(std::string(PIXALTO_SOURCE_DIR) + "/README.md"));
    std::vector<DocumentedOption> options;
    bool inSettings = false;
    for (std::string line; std::getline(guide, line);) {
        // Everything before the "### Input options" heading is skipped; from there to the end of
        // the guide every line is looked at.
        if (line == "### Input options") inSettings = true;
        if (!inSettings) continue;
        // A line that is not an option row is searched for backquoted names ending in "-bpp", and
        // each one found is taken as a number option.
        if (line.rfind("| `--", 0) != 0) {
            // Bit depths are listed in the text: `--bmp-bpp`, `--dds-bpp`, ...
            for (size_t at = line.find("`--"); at != std::string::npos; at = line.find("`--", at + 1)) {
                // If no closing backquote follows, find gives npos and substr takes the rest of
                // the line.
                const size_t end = line.find('`', at + 1);
                const std::string name = line.substr(at + 1, end - at - 1);
                // The name must be longer than "-bpp" itself, and it is upper-cased to match the
                // table's names.
                if (name.size() > 4 && name.substr(name.size() - 4) == "-bpp") options.push_back({upperAscii(name), "number", {}});
            }
            continue;
        }
        std::vector<std::string> cells;
        // Skipping the leading '|' puts the option column in cells[0], the kind in cells[1] and
        // the keywords in cells[3]; each cell is trimmed, and an all-blank cell becomes "".
        std::istringstream row(line.substr(1));
        for (std::string cell; std::getline(row, cell, '|');) {
            const size_t first = cell.find_first_not_of(' '), last = cell.find_last_not_of(' ');
            cells.push_back(first == std::string::npos ? "" : cell.substr(first, last - first + 1));
        }
        // Rows with fewer than four cells have no keyword column and are skipped.
        if (cells.size() < 4) continue;
        std::vector<std::string> keywords = keywordsOf(cells[3]);
        // "as above" copies the keywords of the option added last, and "as for the text" those of
        // --WM-TEXT-POSITION.
        if (cells[3] == "as above") keywords = options.back().keywords;
        if (cells[3] == "as for the text")
            for (const DocumentedOption& o : options)
                if (o.name == "--WM-TEXT-POSITION") keywords = o.keywords;
        // A cell may name several backquoted options, and each gets the row's kind and keywords.
        for (size_t at = cells[0].find("`--"); at != std::string::npos; at = cells[0].find("`--", at + 1)) {
            const size_t end = cells[0].find('`', at + 1);
            options.push_back({upperAscii(cells[0].substr(at + 1, end - at - 1)), cells[1], keywords});
        }
    }
    return options;
}

// The value the option's field holds, as text.
std::string fieldText(const ConversionSettings& settings, const SettingOption& option) {
    // Visits the member pointer in the variant: strings come back as they are, floats through
    // to_string (2.5 gives "2.500000"), and every other type as an int.
    return std::visit(
        [&](auto member) -> std::string {
            const auto& value = settings.*member;
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string>)
                return value;
            else if constexpr (std::is_floating_point_v<std::decay_t<decltype(value)>>)
                return std::to_string(value);
            else
                return std::to_string(static_cast<int>(value));
        },
        option.field);
}

// Every option the guide lists is known and stores a value of its documented
// kind (a keyword as its place in the documented list); there is no option
// that the guide leaves out, so a misspelt or missing row is found.
TEST(SettingOptionTableTest, EveryDocumentedOptionStoresItsValueAndNoOtherExists) {
    const std::vector<DocumentedOption> documented = documentedSettingOptions();
    // Fewer than 51 options means the tables were not parsed at all.
    ASSERT_GT(documented.size(), 50u) << "the guide's option tables were not found";
    std::set<std::string> names;
    for (const DocumentedOption& d : documented) {
        SCOPED_TRACE(d.name);
        // Listing a name twice would make the check for table options missing from the guide prove
        // less, so duplicates fail.
        EXPECT_TRUE(names.insert(d.name).second) << "listed twice";
        const SettingOption* option = findSettingOption(d.name);
        ASSERT_NE(option, nullptr);
        std::string given, stored;
        // Each kind is given a value whose stored text is known; a keyword option gets its last
        // keyword, which stores its place, count minus one, so with three keywords the third
        // stores "2".
        if (d.kind == "keyword") {
            ASSERT_FALSE(d.keywords.empty());
            given = d.keywords.back();
            stored = std::to_string(d.keywords.size() - 1);
        } else if (d.kind == "number") {
            given = stored = "7";
        } else if (d.kind == "decimal") {
            given = "2.5";
            // to_string of 2.5f gives the same text fieldText builds for a float field.
            stored = std::to_string(2.5f);
        } else if (d.kind == "text") {
            given = stored = "1A2B3C";
        } else {
            // Only switches are left; they get no value, so given stays empty.
            ASSERT_EQ(d.kind, "switch");
        }
        const std::string param = given.empty() ? d.name : d.name + "=" + given;
        // The same run without the option, as the reference for switches.
        const Scanned defaults = scanOf({"-i", "a.pcx"});
        const Scanned s = scanOf({"-i", "a.pcx", param});
        EXPECT_EQ(s.scan.errorText, "");
        // A switch must change its field from the default; a valued option must store the expected
        // text.
        if (given.empty())
            EXPECT_NE(fieldText(s.settings, *option), fieldText(defaults.settings, *option)) << "the switch changes nothing";
        else
            EXPECT_EQ(fieldText(s.settings, *option), stored);
    }
    // Conversely, every option in the table must be named in the guide.
    for (const SettingOption& option : settingOptions())
        EXPECT_TRUE(names.count(std::string(option.option))) << option.option << " is not in the guide";

    // No two rows write the same field.
    ConversionSettings probe;
    std::set<const void*> fields;
    for (const SettingOption& option : settingOptions()) {
        // Applying each row's member pointer to the one probe object turns it into an address, so
        // two rows writing the same member give the same address.
        const void* address = std::visit([&](auto member) -> const void* { return &(probe.*member); }, option.field);
        EXPECT_TRUE(fields.insert(address).second) << option.option;
    }
}

// Each test gets its own temporary folder; profile() writes a file into it and returns its path.
class ProfileTest : public ::testing::Test {
protected:
    test::TempDir dir;

    std::string profile(const std::string& name, const std::string& bytes) {
        test::writeFile(dir / name, bytes);
        return (dir / name).string();
    }
    static ConversionSettings defaults() {
        ConversionSettings s;
        applyDefaults(s, true);
        return s;
    }
};

TEST_F(ProfileTest, OptionsAndProfilesApplyInCommandLineOrder) {
    // Both profiles hold only the [CLI] group, one setting the quality to 80, the other to 60.
    const std::string p80 = profile("p80.ini", "[CLI]\n--jpg-quality=80\n");
    const std::string p60 = profile("p60.ini", "[CLI]\n--jpg-quality=60\n--webp-quality=5\n");
    const struct {
        Parameters params;
        int32_t jpgQuality;
    } cases[] = {
        {{"--jpg-quality=50", "--profile=" + p80}, 80},
        {{"--profile=" + p80, "--jpg-quality=50"}, 50},
        {{"--profile=" + p80, "--profile=" + p60}, 60},
        {{"--profile=" + p60, "--profile=" + p80}, 80},
        {{"--profile=" + p60, "--jpg-quality=70", "--profile=" + p80, "--jpg-quality=$10"}, 16},
    };
    // Options and profiles apply in command-line order, the later one winning; in the last case
    // "$10" is hex for 16 and comes last.
    for (const auto& c : cases) {
        const Scanned s = scanOf(c.params);
        EXPECT_EQ(s.scan.errorText, "") << joined(c.params);
        EXPECT_EQ(s.settings.jpgQuality, c.jpgQuality) << joined(c.params);
    }
}

TEST_F(ProfileTest, QuotedProfilePathsWithBlanksAreJoined) {
    const std::string path = profile("my profile.ini", "[CLI]\n--bmp-bpp=8\n");
    const std::string folder = dir.str();
    // The quoted profile path spans two parameters; the scan joins them with one blank, and the -i
    // after it is still read.
    const Scanned s = scanOf({"--profile=\"" + folder + "/my", "profile.ini\"", "-i", "a.pcx"});
    EXPECT_EQ(s.scan.errorText, "");
    EXPECT_EQ(s.settings.bmpBpp, 8);
    EXPECT_EQ(s.job.inputRoot, "a.pcx");
}

TEST_F(ProfileTest, ProfileKeysDifferFromTheCommandLineWhereDesigned) {
    const std::string path = profile("p.ini",
                                     "; comment\n"
                                     "[Other]\n--jpg-quality=1\n"
                                     "[cli]\n"
                                     "--Fr-Solid-Opacity=128\n"
                                     "--wm-solid-opacity=77\n"
                                     "--png-interlaced=0\n"
                                     "--no-subfolders=yes\n"
                                     "--wm-text =  \"Hi there\"  \n"
                                     "--filename-mask=\" %filename%.%ext% \"\n"
                                     "--dither= bayer16 \n"
                                     "--gamma=abc\n"
                                     "--jpg-quality=\n"
                                     "--width=$40\n"
                                     "--input=/x.pcx\n"
                                     "--quiet\n"
                                     "jpg-bpp=24\n"
                                     "--webp-quality=42\n"
                                     "--webp-quality=43\n");
    ConversionSettings s = defaults();
    // Settings in other groups are ignored, and "[cli]" matches the group in lower case.
    ASSERT_TRUE(loadProfile(path, s));
    // frameSolidOpacity ends at 77, the value of "--wm-solid-opacity", and not at the 128 given
    // before it.
    EXPECT_EQ(s.frameSolidOpacity, 77);
    // A switch key is set even when given "0", and "--no-subfolders" stores 0.
    EXPECT_EQ(s.pngInterlaced, 1);
    EXPECT_EQ(s.keepSubfolders, 0);
    EXPECT_EQ(s.doWatermark, 1);
    // Blanks around the key and value are trimmed, but wm-text keeps its quotes, while the
    // filename mask loses them and keeps the blanks inside.
    EXPECT_EQ(s.wmText, "\"Hi there\"");
    EXPECT_EQ(s.filenameMask, " %filename%.%ext% ");
    EXPECT_EQ(s.doImageDither, 1);
    // " bayer16 " is trimmed and stored as keyword place 3.
    EXPECT_EQ(s.imageDitherAlgorithm, 3);
    EXPECT_EQ(s.doImageColorCorrection, 1);
    // As on the command line, an unreadable decimal stores 0.0.
    EXPECT_FLOAT_EQ(s.imageGamma, 0.0f);
    EXPECT_EQ(s.jpgQuality, 0);  // empty values never fail in a profile
    EXPECT_EQ(s.doImageResize, 1);
    // "$40" is read as hex, giving 64.
    EXPECT_EQ(s.imageWidth, 64);
    EXPECT_EQ(s.jpgBpp, 0);          // keys need their leading "--"
    EXPECT_EQ(s.webpQuality, 42);    // of duplicate keys the first counts
}

TEST_F(ProfileTest, AProfileWithoutTheGroupAppliesNothing) {
    ConversionSettings s = defaults();
    // An empty file and a file without the group both load as valid and change nothing, so the
    // quality keeps its default of 95.
    EXPECT_TRUE(loadProfile(profile("empty.ini", ""), s));
    EXPECT_TRUE(loadProfile(profile("other.ini", "[Output]\n--jpg-quality=1\n--jpg-quality=2"), s));
    EXPECT_EQ(s.jpgQuality, 95);
}

TEST_F(ProfileTest, OddFilesNeitherCrashNorHang) {
    ConversionSettings s = defaults();
    // No final line end, CR LF line ends, a byte-order mark.
    EXPECT_TRUE(loadProfile(profile("crlf.ini", "\xEF\xBB\xBF[CLI]\r\n--bmp-bpp=4\r\n--jpg-quality=33"), s));
    // The byte-order mark does not hide the group header, and the last line counts without a final
    // line end.
    EXPECT_EQ(s.bmpBpp, 4);
    EXPECT_EQ(s.jpgQuality, 33);

    // Binary bytes around a usable group.
    std::string binary;
    // Fills 4096 bytes of non-text data ahead of a real group, then adds a NUL byte and stray '='
    // and '[' lines after it.
    for (int i = 0; i < 4096; ++i) binary.push_back(static_cast<char>((i * 131 + 7) % 256));
    binary += "\n[CLI]\n--pcx-bpp=24\n";
    binary.push_back('\0');
    binary += "=\xFF\xFE\n[\n=\n";
    EXPECT_TRUE(loadProfile(profile("binary.ini", binary), s));
    // The setting inside the group is still read despite the bytes around it.
    EXPECT_EQ(s.pcxBpp, 24);
}

TEST_F(ProfileTest, UnreadableProfilesAreInvalid) {
    ConversionSettings s = defaults();
    // An empty path, a missing file and a folder are all refused.
    EXPECT_FALSE(loadProfile("", s));
    EXPECT_FALSE(loadProfile((dir / "missing.ini").string(), s));
    EXPECT_FALSE(loadProfile(dir.str(), s));  // a folder

    const std::string fifo = (dir / "fifo.ini").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(loadProfile(fifo, s));  // opening it would wait for a writer

    const std::filesystem::path huge = dir / "huge.ini";
    test::writeFile(huge, "[CLI]\n--jpg-quality=1\n");
    // One byte over kMaxProfileBytes is refused before any setting applies, so the quality keeps
    // its default.
    std::filesystem::resize_file(huge, kMaxProfileBytes + 1);  // sparse, costs no disk
    EXPECT_FALSE(loadProfile(huge.string(), s));
    EXPECT_EQ(s.jpgQuality, 95);

    // A profile the loader refuses makes the scan report "Invalid profile file".
    const Scanned scanned = scanOf({"--profile=" + dir.str(), "-i", "a.pcx"});
    EXPECT_EQ(scanned.scan.errorText, "Invalid profile file");
}

}  // namespace
}  // namespace pixalto
