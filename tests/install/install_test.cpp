// Installing: "cmake --install" into a temporary prefix, then the installed
// program runs from its link, converts, finds its drawing module and theme
// packs, and its man page and desktop entry are sound. The whole program is
// one test run (the installation is made once and shared).
#include <gtest/gtest.h>

#include <FreeImage.h>

#include <filesystem>

#include "cli/command_line.h"
#include "cli/setting_options.h"
#include "core/ascii_case.h"
#include "engine/formats/output_format.h"
#include "tests/support/test_support.h"

namespace pixalto {
namespace {

namespace fs = std::filesystem;
using test::RunOptions;
using test::RunResult;
using test::runPixalto;

// Runs any program through the shared test runner: cmake, the installed binary, man or the desktop
// validator. The given environment entries go into the run options, and the 300-second limit
// leaves room for an install or a man render.
RunResult runTool(const std::string& tool, const std::vector<std::string>& args,
                  std::map<std::string, std::string> env = {}) {
    RunOptions options;
    options.binary = tool;
    options.env = std::move(env);
    options.timeoutSeconds = 300;
    return runPixalto(args, options);
}

// The one installation of this run.
struct Installation {
    // Members are initialised in declaration order, so the temporary root exists before the prefix
    // path is built from it.
    test::TempDir root;
    fs::path prefix = root / "prefix";
    RunResult result;
    // The result is kept rather than asserted here, so a failed install is reported by each test's
    // SetUp with its output.
    Installation() { result = runTool(PIXALTO_CMAKE, {"--install", PIXALTO_BUILD_DIR, "--prefix", prefix.string()}); }
    // The installed binary, modules, manual and archive.ini sit here. The bin entry only links to
    // the binary in this folder.
    fs::path programFolder() const { return prefix / "lib" / "pixalto"; }
    std::string command() const { return (prefix / "bin" / "pixalto").string(); }
};

// A function-local static is built on the first call and shared by every test of the run. The
// install therefore happens once, and its temporary folder lasts until the program ends.
const Installation& installation() {
    static const Installation made;
    return made;
}

class Installed : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed install stops every test here and prints cmake's output. The static keeps that
        // result, so the install is never retried.
        ASSERT_EQ(installation().result.exitCode, 0) << installation().result.out << installation().result.err;
    }
    // This is bound when the fixture is constructed, which is before SetUp. The first test's
    // construction performs the install.
    const Installation& in = installation();
};

TEST_F(Installed, PutsTheProgramFolderTheLinkTheEntryAndTheManPageInPlace) {
    // Each of these must be a regular file in the program folder, and a missing one is named in
    // the failure.
    for (const char* file :
         {"pixalto", "pixalto-drawing.so", "pixalto-desktop.so", "pixalto-manual.html", "archive.ini"})
        EXPECT_TRUE(fs::is_regular_file(in.programFolder() / file)) << file;
    const fs::path link = in.prefix / "bin" / "pixalto";
    ASSERT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), fs::path("../lib/pixalto/pixalto"));  // relative: the prefix can move
    // read_symlink above checks the stored relative text, while equivalent checks that the link
    // resolves to the very same file.
    EXPECT_TRUE(fs::equivalent(link, in.programFolder() / "pixalto"));
    EXPECT_TRUE(fs::is_regular_file(in.prefix / "share" / "applications" / "pixalto.desktop"));
    EXPECT_TRUE(fs::is_regular_file(in.prefix / "share" / "man" / "man1" / "pixalto.1.gz"));

    // Every icon size the build drew is installed in the hicolor theme.
    const fs::path builtIcons = fs::path(PIXALTO_BUILD_DIR) / "icons" / "hicolor";
    // This check is skipped when the build made no icon folder. For each size folder built, an
    // apps folder of that name must exist under the installed hicolor theme.
    if (fs::is_directory(builtIcons)) {
        for (const fs::directory_entry& size : fs::directory_iterator(builtIcons))
            EXPECT_TRUE(fs::exists(in.prefix / "share" / "icons" / "hicolor" / size.path().filename() / "apps"))
                << size.path();
    }
}

TEST_F(Installed, TheLinkedProgramPrintsItsVersion) {
    // The program is started through the bin link, not from its own folder.
    const RunResult run = runTool(in.command(), {"-v"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "2.9\n");
}

TEST_F(Installed, ConvertsAndDrawsWithTheModuleOfItsOwnFolder) {
    test::TempDir out;
    const std::string input = std::string(PIXALTO_SOURCE_DIR) + "/samples/shapes-8bit.pcx";
    // A frame is drawn by the drawing module: without it the file would fail.
    const RunResult run = runTool(in.command(), {"-i", input, "-o", out.str(), "-c", "png", "--fr-solid-left=5",
                                                 "--fr-solid-left-color=FF0000"});
    EXPECT_EQ(run.exitCode, 0);
    // The output is searched for "Error" too, so a reported problem fails the test even with exit
    // status 0.
    EXPECT_EQ(run.out.find("Error"), std::string::npos) << run.out;
    const fs::path written = out / "shapes-8bit.png";
    ASSERT_TRUE(fs::is_regular_file(written)) << run.out;
    FIBITMAP* loaded = FreeImage_Load(FIF_PNG, written.c_str());
    ASSERT_NE(loaded, nullptr);
    // Converting to 24 bits lets GetPixelColor read RGB whatever depth was written. The conversion
    // returns a new bitmap, so the loaded one is freed at once.
    FIBITMAP* picture = FreeImage_ConvertTo24Bits(loaded);
    FreeImage_Unload(loaded);
    ASSERT_NE(picture, nullptr);
    RGBQUAD edge{};
    // Column 0 at half height lies inside the 5-pixel left frame, so it must be pure red.
    FreeImage_GetPixelColor(picture, 0, FreeImage_GetHeight(picture) / 2, &edge);
    EXPECT_EQ(edge.rgbRed, 255);
    EXPECT_EQ(edge.rgbGreen, 0);
    EXPECT_EQ(edge.rgbBlue, 0);
    FreeImage_Unload(picture);
}

TEST_F(Installed, BringsEveryThemePackOfTheBuild) {
    const fs::path built = fs::path(PIXALTO_BUILD_DIR) / "gfx";
    std::vector<fs::path> packs;
    if (fs::is_directory(built))
        for (const fs::directory_entry& entry : fs::directory_iterator(built))
            if (entry.path().extension() == ".zip") packs.push_back(entry.path().filename());
    // The test is skipped when the build folder holds no zip packs, since there is then nothing to
    // compare.
    if (packs.empty()) GTEST_SKIP() << "this build made no theme packs";
    for (const fs::path& pack : packs) EXPECT_TRUE(fs::is_regular_file(in.programFolder() / "gfx" / pack)) << pack;
}

TEST_F(Installed, TheManPageRendersAndListsEveryOption) {
    // An empty PIXALTO_MAN skips the render, but the page's presence is still checked by the first
    // test.
    if (std::string(PIXALTO_MAN).empty()) GTEST_SKIP() << "man is not installed";
    // "-l" renders the local file. A fixed width of 120 and a fixed locale keep the rendered lines
    // predictable for the searches below.
    const RunResult run = runTool(PIXALTO_MAN, {"-l", (in.prefix / "share/man/man1/pixalto.1.gz").string()},
                                  {{"MANWIDTH", "120"}, {"LC_ALL", "C.UTF-8"}, {"MAN_KEEP_FORMATTING", ""}});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(run.err.empty()) << run.err;  // groff warnings would show here
    EXPECT_NE(run.out.find("pixalto - batch converter for PCX pictures"), std::string::npos);
    EXPECT_NE(run.out.find("Prints the version, 2.9, and ends."), std::string::npos);
    // Each option is listed as a term of its own, at the start of a line.
    for (const SettingOption& option : settingOptions())
        EXPECT_NE(run.out.find("\n       " + lowerAscii(option.option)), std::string::npos) << option.option;
    for (const MainOption& option : mainOptions())
        EXPECT_NE(run.out.find(lowerAscii(option.name)), std::string::npos) << option.name;
    // The count comes from the format registry, so adding a format without updating the page fails
    // here.
    EXPECT_NE(run.out.find("one of " + std::to_string(outputFormats().size()) + " output formats."), std::string::npos);
    for (const char* placeholder : {"%filename[t]%", "%rnd%", "%n%"})
        EXPECT_NE(run.out.find(placeholder), std::string::npos) << placeholder;
}

TEST_F(Installed, TheDesktopEntryValidatesAndOpensPcxFiles) {
    const std::string entryPath = (in.prefix / "share/applications/pixalto.desktop").string();
    const std::string entry = test::readFile(entryPath);
    // Newlines on both sides make each search match a whole line.
    EXPECT_NE(entry.find("\nExec=pixalto %F\n"), std::string::npos);
    EXPECT_NE(entry.find("\nIcon=pixalto\n"), std::string::npos);
    EXPECT_NE(entry.find("\nMimeType=image/vnd.zbrush.pcx;image/x-pcx;image/x-dcx;\n"), std::string::npos);
    // The validator skip comes after the content checks, so those run even without the tool.
    if (std::string(PIXALTO_DESKTOP_FILE_VALIDATE).empty()) GTEST_SKIP() << "desktop-file-validate is not installed";
    const RunResult run = runTool(PIXALTO_DESKTOP_FILE_VALIDATE, {entryPath});
    EXPECT_EQ(run.exitCode, 0);
    // Joining both streams makes a warning on either one fail the test.
    EXPECT_EQ(run.out + run.err, "");  // silent
}

TEST_F(Installed, TheManualIsOneFileThatListsEveryOption) {
    const std::string manual = test::readFile(in.programFolder() / "pixalto-manual.html");
    EXPECT_NE(manual.find("<title>Pixalto 2.9 User Manual</title>"), std::string::npos);
    // The first '@' must be the one that begins the support address. A manual with no '@' also
    // passes, since both finds return npos.
    EXPECT_EQ(manual.find("@"), manual.find("@corvane.example"));  // no marker left behind
    for (const SettingOption& option : settingOptions())
        EXPECT_NE(manual.find("<code>" + lowerAscii(option.option)), std::string::npos) << option.option;
    // The opening names as many formats as the registry holds, each by name.
    const std::string lead = "in one of " + std::to_string(outputFormats().size()) + " formats:\n";
    const size_t start = manual.find(lead);
    ASSERT_NE(start, std::string::npos);
    // The text between the lead and ".</p>" is framed so every name sits between ", " and ",". For
    // example, "PNG, JPG and BMP" becomes ", PNG, JPG and BMP,".
    std::string named = ", " + manual.substr(start + lead.size(), manual.find(".</p>", start) - start - lead.size()) + ",";
    // Each " and " (5 characters) becomes ", ", so the example above ends as ", PNG, JPG, BMP,".
    for (size_t at; (at = named.find(" and ")) != std::string::npos;) named.replace(at, 5, ", ");
    for (const OutputFormatDescriptor* format : outputFormats())
        EXPECT_NE(named.find(", " + upperAscii(format->extension) + ","), std::string::npos) << format->extension;
}

}  // namespace
}  // namespace pixalto
