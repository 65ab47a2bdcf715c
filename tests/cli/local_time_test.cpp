// The program run under time zones whose offsets are not whole hours: the
// date placeholders of the file-name mask show the local clock, and a custom
// file date, given in local time, is that local moment.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/test_support.h"

namespace pixalto {
namespace {

namespace fs = std::filesystem;
using test::RunOptions;
using test::RunResult;
using test::runPixalto;
using test::TempDir;

// What `date` prints under the zone, without its line end.
std::string dateIn(const std::string& zone, const std::string& arguments) {
    const std::string command = "TZ='" + zone + "' date " + arguments;
    std::string out;
    if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
        ::pclose(pipe);
    }
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

class LocalTime : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        fs::create_directory(dir / "in");
        fs::create_directory(dir / "out");
        test::makePcx(dir / "in" / "a.pcx", "orange");
        // Without the zone data, date and the program both fall back to UTC
        // and would agree without showing anything.
        if (std::string(GetParam()) != "UTC") {
            ASSERT_NE(dateIn(GetParam(), "+%z"), "+0000") << "no time zone data for " << GetParam();
        }
    }
    RunResult run(const std::vector<std::string>& options) {
        std::vector<std::string> args = {"-q", "-i", (dir / "in").string(), "-o", (dir / "out").string(), "-c", "png"};
        args.insert(args.end(), options.begin(), options.end());
        RunOptions opts;
        opts.env["TZ"] = GetParam();
        return runPixalto(args, opts);
    }
    TempDir dir;
};

TEST_P(LocalTime, MaskPlaceholdersShowTheLocalClock) {
    const std::string format = "+%Y-%m-%d_%H-%M";
    const std::string before = dateIn(GetParam(), format);
    const RunResult r = run({"--filename-mask=%yyyy%-%mm%-%dd%_%hh%-%ii%.%ext%"});
    const std::string after = dateIn(GetParam(), format);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    ASSERT_FALSE(before.empty());
    // The minute may turn during the run: the name holds one of the two.
    const bool named = fs::exists(dir / "out" / (before + ".png")) || fs::exists(dir / "out" / (after + ".png"));
    EXPECT_TRUE(named) << "expected " << before << ".png or " << after << ".png";
}

TEST_P(LocalTime, ACustomDateIsThatMomentOfTheLocalClock) {
    // 2009-02-13 23:31:30 and 2009-07-01 23:31:30 (summer time in St. John's).
    for (const char* value : {"1234567890", "1246491090"}) {
        fs::remove_all(dir / "out");
        fs::create_directory(dir / "out");
        const RunResult r = run({"--file-timestamp=custom", std::string("--file-timestamp-custom=") + value});
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        struct stat st {};
        ASSERT_EQ(::stat((dir / "out" / "a.png").c_str(), &st), 0);
        const std::string shown = dateIn(GetParam(), "-d @" + std::to_string(st.st_mtime) + " '+%F %T'");
        EXPECT_EQ(shown, dateIn("UTC", "-d @" + std::string(value) + " '+%F %T'")) << value;
    }
}

INSTANTIATE_TEST_SUITE_P(Zones, LocalTime, ::testing::Values("Asia/Kolkata", "America/St_Johns", "UTC"),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '/') c = '_';
                             return name;
                         });

}  // namespace
}  // namespace pixalto
