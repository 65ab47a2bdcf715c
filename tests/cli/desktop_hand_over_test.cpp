// What the command line hands over to the desktop: the bare paths of a file
// manager's "Open with", made absolute.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/command_line.h"

namespace pixalto {
namespace {

namespace fs = std::filesystem;

TEST(DesktopHandOver, BareWordsThatNoOptionTookBecomeThePathsToAdd) {
    ConversionSettings settings;
    RunRequest job;
    const struct {
        Parameters params;
        std::vector<std::string> bare;
    } cases[] = {
        {{"a.pcx", "/data/b"}, {"a.pcx", "/data/b"}},
        // values of options are not bare words; quoted text joins its parts
        {{"-o", "out", "x.pcx", "--wm-text=\"two", "words\"", "--jpg-quality=90"}, {"x.pcx"}},
        {{" ", "", "c.pcx "}, {"c.pcx"}},
        {{"--jpg-quality=90"}, {}},
    };
    for (const auto& c : cases) {
        const CommandLineScan scan = scanCommandLine(c.params, settings, job);
        EXPECT_EQ(scan.bareWords, c.bare) << c.params.front();
        EXPECT_EQ(scan.errorText, "");
    }
}

TEST(DesktopHandOver, PathsAreMadeAbsoluteAgainstTheCurrentFolder) {
    CommandLineScan scan;
    scan.bareWords = {"pics/a.pcx", "/abs/./b/../c.pcx", "./d"};
    const DesktopRequest request = mainWindowRequest(scan);
    const fs::path here = fs::current_path();
    EXPECT_EQ(request.mode, DesktopRequest::Mode::MainWindow);
    EXPECT_EQ(request.paths, (std::vector<std::string>{(here / "pics/a.pcx").string(), "/abs/c.pcx",
                                                       (here / "d").string()}));
}

}  // namespace
}  // namespace pixalto
