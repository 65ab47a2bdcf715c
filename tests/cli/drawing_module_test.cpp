// The program loads its drawing module (Qt and fontconfig) only for runs
// that draw, draws through it, and fails cleanly when it is missing; it loads
// the desktop module (Qt Widgets) only when the command line hands over to
// the desktop.
#include <gtest/gtest.h>

#include <FreeImage.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/bitmap.h"
#include "tests/support/test_support.h"

namespace pixalto {
namespace {

namespace fs = std::filesystem;
using test::RunOptions;
using test::RunResult;
using test::runPixalto;
using test::TempDir;

// Libraries the dynamic loader opens, as it reports them with LD_DEBUG=files.
RunResult runTracingLibraries(const std::vector<std::string>& args, const std::string& binary = "") {
    RunOptions opts;
    opts.env["LD_DEBUG"] = "files";
    opts.binary = binary;
    return runPixalto(args, opts);
}

bool loaded(const RunResult& r, const std::string& library) {
    return r.err.find("file=") != std::string::npos && r.err.find(library) != std::string::npos;
}

class DrawingModule : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directory(dir / "in");
        fs::create_directory(dir / "out");
        test::makePcx(dir / "in" / "a.pcx", "#0000ff", "60x40");
    }
    std::string in() const { return (dir / "in").string(); }
    std::string out() const { return (dir / "out").string(); }

    TempDir dir;
};

TEST_F(DrawingModule, IsLoadedOnlyByRunsThatDraw) {
    const RunResult plain = runTracingLibraries({"-i", in(), "-o", out(), "-c", "png"});
    EXPECT_NE(plain.out.find("Files converted: 1 of 1"), std::string::npos) << plain.out;
    ASSERT_TRUE(loaded(plain, "libfreeimage")) << "LD_DEBUG gave no trace:\n" << plain.err;
    EXPECT_FALSE(loaded(plain, "pixalto-drawing.so"));
    EXPECT_FALSE(loaded(plain, "libQt6Gui"));
    EXPECT_FALSE(loaded(plain, "libfontconfig"));
    EXPECT_FALSE(loaded(plain, "libQt6Widgets"));
    EXPECT_FALSE(loaded(plain, "pixalto-desktop.so"));

    const RunResult framed = runTracingLibraries({"-i", in(), "-o", out(), "-c", "png", "--fr-solid-left=5"});
    EXPECT_NE(framed.out.find("Files converted: 1 of 1"), std::string::npos) << framed.out;
    EXPECT_TRUE(loaded(framed, "pixalto-drawing.so"));
    EXPECT_TRUE(loaded(framed, "libQt6Gui"));
    EXPECT_FALSE(loaded(framed, "libQt6Widgets"));
    EXPECT_FALSE(loaded(framed, "pixalto-desktop.so"));

    // The text watermark's font is looked up before the run; the drawing
    // libraries come only with a picture to draw on.
    fs::create_directory(dir / "none");
    const RunResult unmarked =
        runTracingLibraries({"-i", (dir / "none").string(), "-o", out(), "-c", "png", "--wm-text=Hi"});
    EXPECT_NE(unmarked.out.find("Import complete, new files added: 0"), std::string::npos) << unmarked.out;
    EXPECT_TRUE(loaded(unmarked, "libfontconfig"));
    EXPECT_FALSE(loaded(unmarked, "pixalto-drawing.so"));
    EXPECT_FALSE(loaded(unmarked, "libQt6Gui"));
    const RunResult marked = runTracingLibraries({"-i", in(), "-o", out(), "-c", "png", "--wm-text=Hi"});
    EXPECT_NE(marked.out.find("Files converted: 1 of 1"), std::string::npos) << marked.out;
    EXPECT_TRUE(loaded(marked, "pixalto-drawing.so"));
    EXPECT_TRUE(loaded(marked, "libQt6Gui"));
}

TEST_F(DrawingModule, DrawsTheFrameAndTheTextWatermark) {
    const RunResult r = runPixalto({"-i", in(), "-o", out(), "-c", "png", "--fr-solid-left=6",
                                    "--fr-solid-left-color=FF0000", "--wm-text=WWWW", "--wm-font-color=FFFFFF",
                                    "--wm-text-position=middlecenter"});
    ASSERT_NE(r.out.find("Files converted: 1 of 1"), std::string::npos) << r.out << r.err;
    Bitmap png(FreeImage_Load(FIF_PNG, (dir / "out" / "a.png").c_str(), 0));
    ASSERT_TRUE(png);
    RGBQUAD c{};
    ASSERT_TRUE(FreeImage_GetPixelColor(png.get(), 2, 20, &c));
    EXPECT_EQ((std::array<int, 3>{c.rgbRed, c.rgbGreen, c.rgbBlue}), (std::array<int, 3>{255, 0, 0}));
    ASSERT_TRUE(FreeImage_GetPixelColor(png.get(), 40, 5, &c));
    EXPECT_EQ((std::array<int, 3>{c.rgbRed, c.rgbGreen, c.rgbBlue}), (std::array<int, 3>{0, 0, 255}));
    int light = 0;  // pixels of the white text over the blue picture
    for (unsigned y = 0; y < png.height(); ++y)
        for (unsigned x = 6; x < png.width(); ++x)
            if (FreeImage_GetPixelColor(png.get(), x, y, &c) && c.rgbRed > 128) ++light;
    EXPECT_GT(light, 10);
}

TEST_F(DrawingModule, AWatermarkWithoutRoomFailsItsFileWithTheReason) {
    // The picture is 60 pixels wide: an x offset of 60 leaves no room.
    const RunResult r = runPixalto({"-i", in(), "-o", out(), "-c", "png", "--wm-text=Hi", "--wm-font=DejaVu Sans",
                                    "--wm-text-position=topleft", "--wm-text-x-offset=60"});
    EXPECT_NE(r.out.find("Conversion stopped"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("pixalto: " + in() + "/a.pcx: watermark does not fit\n"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / "out" / "a.png"));
}

// With only the faces the install script brings (Liberation and DejaVu), the
// generic families and the families configured onto those faces are
// loadable; a family that only falls through to the default face is not.
TEST_F(DrawingModule, FontsOfAMachineWithOnlyTheInstalledFaces) {
    const char* folders[] = {"/usr/share/fonts/truetype/liberation", "/usr/share/fonts/truetype/dejavu"};
    for (const char* folder : folders)
        if (!fs::is_directory(folder)) GTEST_SKIP() << folder << " is missing";
    const fs::path config = dir / "fonts.conf";
    std::ofstream(config) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
                          << "<dir>" << folders[0] << "</dir>\n<dir>" << folders[1] << "</dir>\n"
                          << "<include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n"
                          << "<cachedir>" << (dir / "font-cache").string() << "</cachedir>\n</fontconfig>\n";
    RunOptions opts;
    opts.env["FONTCONFIG_FILE"] = config.string();
    for (const char* family : {"Helvetica", "Courier", "monospace", "sans-serif", "serif", "Arial"}) {
        const RunResult r =
            runPixalto({"-i", in(), "-o", out(), "-c", "png", "--wm-text=Hi", std::string("--wm-font=") + family}, opts);
        EXPECT_NE(r.out.find("Files converted: 1 of 1"), std::string::npos) << family << "\n" << r.out << r.err;
    }
    const RunResult none = runPixalto({"-i", in(), "-o", out(), "-c", "png", "--wm-text=Hi", "--wm-font=Qzx Nofont"}, opts);
    EXPECT_NE(none.out.find("Error: Invalid watermark font"), std::string::npos) << none.out;
}

// Lines the program printed on stderr about loading the drawing module.
int moduleLines(const std::string& err) {
    std::istringstream text(err);
    int lines = 0;
    for (std::string line; std::getline(text, line);)
        if (line.starts_with("Cannot load the drawing module")) ++lines;
    return lines;
}

// The program alone in a folder, with what stands in for its module beside it:
// nothing, a module of another interface version, or a file that is no module.
TEST_F(DrawingModule, AMissingOrForeignModuleFailsTheFilesThatDrawOnly) {
    const struct {
        const char* name;
        std::function<void(const fs::path&)> place;
        const char* reason;
    } cases[] = {
        {"missing", [](const fs::path&) {}, "pixalto-drawing.so"},
        {"other version",
         [](const fs::path& module) { fs::copy_file(PIXALTO_OTHER_VERSION_MODULE, module); },
         "has interface version"},
        {"not a module",
         [](const fs::path& module) { std::ofstream(module) << "not a module\n"; },
         "pixalto-drawing.so"},
        {"a library without the entry point",
         [](const fs::path& module) { fs::copy_file(FREEIMAGE_LIBRARY_FILE, module); },
         "is not a drawing module"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path bin = dir / c.name;
        fs::create_directory(bin);
        fs::copy_file(PIXALTO_BINARY, bin / "pixalto");
        c.place(bin / "pixalto-drawing.so");
        RunOptions opts;
        opts.binary = (bin / "pixalto").string();
        fs::remove(dir / "out" / "a.png");

        const RunResult plain = runPixalto({"-i", in(), "-o", out(), "-c", "png"}, opts);
        EXPECT_NE(plain.out.find("Files converted: 1 of 1"), std::string::npos) << plain.out;
        EXPECT_EQ(moduleLines(plain.err), 0) << plain.err;

        // A frame, and a text watermark, whose font is found without the
        // module and loaded by it with the first picture.
        for (const char* drawing : {"--fr-solid-left=5", "--wm-text=Hi"}) {
            SCOPED_TRACE(drawing);
            fs::remove(dir / "out" / "a.png");
            const RunResult drawn = runPixalto({"-i", in(), "-o", out(), "-c", "png", drawing}, opts);
            EXPECT_NE(drawn.out.find("Conversion stopped"), std::string::npos) << drawn.out;  // nothing converted
            EXPECT_EQ(moduleLines(drawn.err), 1) << drawn.err;
            EXPECT_NE(drawn.err.find(c.reason), std::string::npos) << drawn.err;
            EXPECT_NE(drawn.err.find("pixalto: " + in() + "/a.pcx: no usable drawing module\n"), std::string::npos)
                << drawn.err;
            EXPECT_FALSE(fs::exists(dir / "out" / "a.png"));
        }
    }
}

TEST(DesktopModule, IsLoadedOnlyWhenTheCommandLineHandsOverToTheDesktop) {
    test::TempDir dir;
    const RunResult version = runTracingLibraries({"--version"});
    EXPECT_EQ(version.out, "2.9\n");
    ASSERT_TRUE(loaded(version, "libfreeimage")) << "LD_DEBUG gave no trace:\n" << version.err;
    EXPECT_FALSE(loaded(version, "pixalto-desktop.so"));
    EXPECT_FALSE(loaded(version, "libQt6Widgets"));

    // A console run that finds nothing to do still loads no Qt.
    const RunResult console = runTracingLibraries({"-i", (dir / "missing").string(), "-o", dir.str()});
    EXPECT_FALSE(loaded(console, "pixalto-desktop.so"));
    EXPECT_FALSE(loaded(console, "libQt6"));

    // With no display the desktop says so in one line, after loading its module.
    for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"a.pcx"}, {"-U"}, {"-T", "/tmp"}}) {
        const RunResult desktop = runTracingLibraries(args);
        EXPECT_TRUE(loaded(desktop, "pixalto-desktop.so")) << desktop.err.substr(0, 500);
        EXPECT_NE(desktop.err.find("Cannot open the desktop: no display"), std::string::npos);
        EXPECT_EQ(desktop.out, "");
        EXPECT_EQ(desktop.exitCode, 0);
    }
}

TEST(DesktopModule, AMissingModuleGivesOneLineAndExitCodeZero) {
    // The program alone in a folder: no module beside it.
    test::TempDir dir;
    const fs::path lonely = dir / "pixalto";
    fs::copy_file(PIXALTO_BINARY, lonely);
    RunOptions opts;
    opts.binary = lonely.string();
    opts.env["DISPLAY"] = ":99";
    const RunResult r = runPixalto({}, opts);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("Cannot load the desktop module: ", 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;

    // A file of that name that is no module at all.
    test::writeFile(dir / "pixalto-desktop.so", "not a module");
    const RunResult broken = runPixalto({}, opts);
    EXPECT_EQ(broken.exitCode, 0);
    EXPECT_EQ(broken.err.rfind("Cannot load the desktop module: ", 0), 0u) << broken.err;
}

}  // namespace
}  // namespace pixalto
