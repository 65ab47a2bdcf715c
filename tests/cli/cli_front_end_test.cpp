// The program as a user starts it: help and version requests, option errors,
// quiet and pause, the single-instance guard, and the exit code 0 everywhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "cli/command_line.h"
#include "core/ascii_case.h"
#include "core/settings_table.h"
#include "platform/instance_guard.h"
#include "tests/support/test_support.h"

namespace pixalto {
namespace {

using test::runPixalto;

// Where the desktop would start: without a display it says so and ends.
const char* const kNoDesktop = "Cannot open the desktop: no display (DISPLAY and WAYLAND_DISPLAY are not set)\n";


// Appends a newline to each item, so lines({"a", "b"}) gives "a\na\n"-style text, here exactly
// "a\nb\n"; an empty list gives "".
std::string lines(std::initializer_list<const char*> items) {
    std::string out;
    for (const char* item : items) out += std::string(item) + "\n";
    return out;
}

// The four banner lines a console run prints before anything else; the last one holds a single
// blank, and tests compare this text with the start of stdout.
const std::string kBanner = lines({"Pixalto 2.9", "Copyright (c) 2026 Corvane. All rights reserved.",
                                   "https://www.corvane.example/", " "});

// The help as printed, one entry per line.
std::vector<std::string> printedHelp(const char* request) {
    // Runs the help request with an input after it, so help is asked for next to a real job; a
    // failed EXPECT here is reported, but the printed lines are still returned.
    const auto r = runPixalto({request, "-i", "a.pcx"});
    EXPECT_EQ(r.err, "") << request;
    EXPECT_EQ(r.exitCode, 0) << request;
    std::vector<std::string> printed;
    std::istringstream out(r.out);
    // getline drops each '\n', so a line printed as " \n" becomes " " and the final newline adds
    // no empty entry.
    for (std::string line; std::getline(out, line);) printed.push_back(line);
    return printed;
}

// The written parts of the help: the usage, the main options, and the lines
// around the settings the help lists.
TEST(FrontEndTest, HelpPrintsTheUsageText) {
    // The fixed lines the help begins with, ending at the blank line after "Advanced options:";
    // the listed settings follow right after them.
    const std::vector<std::string> head = {
        " ",
        "Usage: pixalto -i <filename> [options]",
        " ",
        "  pixalto -i example.pcx",
        "  pixalto -i /tmp/example.pcx",
        "  pixalto -i /tmp/example.pcx -o ~/converted",
        "  pixalto -i /tmp/filelist.txt",
        "  pixalto -i /tmp/ -o ~/converted --jpg-quality=95",
        "  pixalto -i /tmp/ -o ~/converted -c bmp --jpg-quality=95",
        " ",
        "Options:",
        " ",
        "  -h, -?, --help            Display this help and exit",
        "  -i FILE, --input=FILE     Set input file/list/folder",
        "  -o PATH, --output=PATH    Set output folder",
        "  -c STR, --conversion=STR  Set output extension, STR = (jpg | bmp | ...)",
        " ",
        "Advanced options:",
        " ",
    };
    // The fixed lines the help ends with; what lies between head and tail is checked by the next
    // test.
    const std::vector<std::string> tail = {
        "  --profile=FILE            Set configuration file with required settings",
        "    ...                     Refer documentation for all available options",
        " ",
        "Other options:",
        " ",
        "  -q, --quiet               Don't print status messages to stdout",
        "  -d, --debug               Print debug information to stdout",
        "  -p, --pause               Pause at exit",
        "  -v, --version             Display version information and exit",
    };
    // Every spelling of the request must print the same help: upper case, the short forms, and a
    // long form with a value after '='.
    for (const char* request : {"--help", "-h", "-H", "-?", "--HELP=please"}) {
        SCOPED_TRACE(request);
        const std::vector<std::string> printed = printedHelp(request);
        // Guards the slicing below, which would run past the ends of printed if it held fewer
        // lines than head and tail together.
        ASSERT_GE(printed.size(), head.size() + tail.size());
        EXPECT_EQ(std::vector<std::string>(printed.begin(), printed.begin() + head.size()), head);
        EXPECT_EQ(std::vector<std::string>(printed.end() - tail.size(), printed.end()), tail);
    }
}

// Between them the help lists the settings the table gives a help place,
// in that order, each in the column of the others; each listed option is
// one the command line takes.
TEST(FrontEndTest, HelpListsTheTableSettingsThatTheCommandLineTakes) {
    // Only rows with a positive helpPlace are in the help; zero or less keeps a row out of it.
    std::vector<const SettingRow*> listed;
    for (const SettingRow& row : settingRows())
        if (row.helpPlace > 0) listed.push_back(&row);
    // helpPlace gives the order in which the help is expected to print the rows.
    std::sort(listed.begin(), listed.end(), [](auto* a, auto* b) { return a->helpPlace < b->helpPlace; });
    ASSERT_FALSE(listed.empty());

    const std::vector<std::string> printed = printedHelp("--help");
    // The first listed setting sits two lines after "Advanced options:", past the " " line that
    // follows it.
    const auto first = std::find(printed.begin(), printed.end(), "Advanced options:");
    ASSERT_NE(first, printed.end());
    // One help line per listed row, in helpPlace order; this local vector hides the lines() helper
    // inside the test.
    const std::vector<std::string> lines(first + 2, first + 2 + static_cast<std::ptrdiff_t>(listed.size()));
    for (size_t n = 0; n < listed.size(); ++n) {
        const SettingRow& row = *listed[n];
        SCOPED_TRACE(std::string(row.option));
        const std::string& line = lines[n];
        // Each line must reach past column 28, where the help text of every entry starts.
        ASSERT_GT(line.size(), 28u);
        // The form is the text from column 2 up to the next blank, that is, the option as the user
        // types it.
        const std::string form = line.substr(2, line.find(' ', 2) - 2);
        EXPECT_EQ(line.substr(0, 2), "  ");
        // The first non-blank after the form must be at column 28, so every text is aligned
        // however long its form is.
        EXPECT_EQ(line.find_first_not_of(' ', 2 + form.size()), 28u) << "the text starts in its column";
        EXPECT_EQ(line.substr(28), row.helpText);
        // The form without any "=VALUE" part, upper-cased, must equal the table's option name, so
        // the table holds names in upper case.
        const std::string option = form.substr(0, form.find('='));
        EXPECT_EQ(upperAscii(option), row.option);
        // A form without '=' must belong to a switch row, and a form with '=' to a row that takes
        // a value.
        EXPECT_EQ(form.find('=') == std::string::npos, row.kind == OptionKind::Switch);

        // Both settings get the same defaults; only the first goes through the scan, and the
        // second is the reference.
        ConversionSettings settings, defaults;
        applyDefaults(settings, true);
        applyDefaults(defaults, true);
        RunRequest request;
        // A switch is given bare; every other kind gets "=7", which the test expects to differ
        // from that setting's default.
        const std::string given = row.kind == OptionKind::Switch ? option : option + "=7";
        const CommandLineScan scan = scanCommandLine({"-i", "a.pcx", given}, settings, request);
        EXPECT_EQ(scan.errorText, "");
        // row.field holds a member pointer in a variant; visit reads that member from both
        // settings and compares the two values.
        const bool changed = std::visit([&](auto m) { return !(settings.*m == defaults.*m); }, row.field);
        EXPECT_TRUE(changed) << "the option sets its setting";
    }
}

// Only the first parameter can be a version request; it may be upper case, padded with blanks or
// carry "=value", but "-V=1" is an unknown key, and a later -v is too. Runs without an input reach
// the desktop start, which prints kNoDesktop when there is no display; "-U" and "-T /tmp" end
// there without an unknown-option line.
TEST(FrontEndTest, VersionIsRecognisedOnlyAsTheFirstParameter) {
    const struct {
        std::vector<std::string> args;
        std::string out;
        std::string err;
    } cases[] = {
        {{"-v"}, "2.9\n", ""},
        {{"--version"}, "2.9\n", ""},
        {{"--VERSION=1"}, "2.9\n", ""},
        {{" -V ", "-i", "a.pcx"}, "2.9\n", ""},
        // An unrecognised key, named on stderr; no input: the desktop would start.
        {{"-V=1"}, "", std::string("pixalto: unknown option -V=1 ignored\n") + kNoDesktop},
        {{"x", "-v"}, "", std::string("pixalto: unknown option -v ignored\n") + kNoDesktop},
        {{}, "", kNoDesktop},
        {{"--jpg-quality=90"}, "", kNoDesktop},
        {{"-U"}, "", kNoDesktop},
        {{"-T", "/tmp"}, "", kNoDesktop},
    };
    // Every case, the desktop ones included, must end with exit code 0.
    for (const auto& c : cases) {
        const auto r = runPixalto(c.args);
        // A failing case is named by its first parameter, or "(none)" when it has none.
        const std::string label = c.args.empty() ? "(none)" : c.args.front();
        EXPECT_EQ(r.out, c.out) << label;
        EXPECT_EQ(r.err, c.err) << label;
        EXPECT_EQ(r.exitCode, 0) << label;
    }
}

// Each option error prints one "Error:" line on stdout and no banner, with or without -q. In the
// last case stdout stays empty: an oversized number and an unreadable decimal are no errors, and
// the open quote takes the rest into the watermark text, so the bare --jpg-quality never counts as
// missing its value.
TEST(FrontEndTest, OptionErrorsPrintOneLineAndNoBanner) {
    const struct {
        std::vector<std::string> args;
        const char* out;
    } cases[] = {
        {{"-i", "-o"}, "Error: Incorrect number of parameters\n"},
        {{"-i"}, "Error: Incorrect number of parameters\n"},
        {{"--input=-x.pcx"}, "Error: Incorrect number of parameters\n"},
        {{"--jpg-quality", "-i", "a.pcx"}, "Error: Incorrect number of parameters\n"},
        {{"-q", "--jpg-quality", "-i", "a.pcx"}, "Error: Incorrect number of parameters\n"},
        {{"--profile=nofile.ini", "-i", "a.pcx"}, "Error: Invalid profile file\n"},
        {{"-q", "--profile=nofile.ini", "-i", "a.pcx"}, "Error: Invalid profile file\n"},
        {{"--width=99999999999999999999", "--gamma=x", "--wm-text=\"open", "--jpg-quality"}, ""},
    };
    for (const auto& c : cases) {
        const auto r = runPixalto(c.args);
        EXPECT_EQ(r.out, c.out) << c.args.front();
        EXPECT_EQ(r.exitCode, 0) << c.args.front();
    }
}

// With -p an option error still waits for a key but prints no prompt; stdin is either empty or
// holds one key, and each run is limited to 30 seconds.
TEST(FrontEndTest, PauseWaitsAfterAnErrorWithoutAPromptAndNeverHangsOnClosedInput) {
    for (const char* input : {"", "k"}) {
        test::RunOptions opts;
        opts.stdinText = input;
        opts.timeoutSeconds = 30;
        const auto r = runPixalto({"-p", "-i"}, opts);
        EXPECT_EQ(r.out, "Error: Incorrect number of parameters\n");
        EXPECT_EQ(r.exitCode, 0);
    }
}

TEST(FrontEndTest, AConsoleRunPrintsTheBannerUnlessQuietAndPromptsWhenPausing) {
    test::TempDir dir;
    // A file name in a fresh temporary folder that does not exist, so the run is a console run
    // without a real picture.
    const std::string input = (dir / "missing.pcx").string();

    auto r = runPixalto({"-i", input});
    // Without -q the output starts with the banner, and no pause prompt is printed without -p.
    EXPECT_EQ(r.out.substr(0, kBanner.size()), kBanner);
    EXPECT_EQ(r.out.find("Press any key to exit."), std::string::npos);
    EXPECT_EQ(r.exitCode, 0);

    r = runPixalto({"-q", "-i", input});
    // With -q the title never appears in stdout.
    EXPECT_EQ(r.out.find("Pixalto 2.9"), std::string::npos);
    EXPECT_EQ(r.exitCode, 0);

    test::RunOptions opts;
    opts.timeoutSeconds = 30;  // stdin is closed: end of input counts as the key
    r = runPixalto({"-i", input, "--pause"}, opts);
    EXPECT_EQ(r.out.substr(0, kBanner.size()), kBanner);
    // 23 is the length of "Press any key to exit.\n", 22 characters and the newline; the check
    // keeps the substr below in range.
    ASSERT_GE(r.out.size(), 23u);
    EXPECT_EQ(r.out.substr(r.out.size() - 23), "Press any key to exit.\n");
    EXPECT_EQ(r.exitCode, 0);

    // Output that is not a terminal never carries the title escape.
    EXPECT_EQ(r.out.find('\x1B'), std::string::npos);
}

// The test holds the lock file a first instance would hold, in a private runtime folder; the file
// name must match the one the program builds from its title.
TEST(FrontEndTest, ASecondInstanceEndsAtOnceWithOneLineOnStderr) {
    test::TempDir runtime;
    const std::string lockPath = (runtime / "Pixalto 2.9.lock").string();
    test::RunOptions opts;
    opts.env["XDG_RUNTIME_DIR"] = runtime.str();

    // O_CLOEXEC keeps this descriptor out of the programs started below, so only the test holds
    // the lock.
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    // LOCK_NB makes flock fail at once instead of waiting if the file is already locked.
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    auto r = runPixalto({"-i", "a.pcx"}, opts);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "pixalto: Pixalto 2.9 is already running; nothing was done\n");
    EXPECT_EQ(r.exitCode, 0);
    // While the lock is held even a version request prints nothing, so the guard is checked before
    // the version request.
    r = runPixalto({"--version"}, opts);
    EXPECT_EQ(r.out, "");

    ::close(fd);  // released: the next start runs normally
    // With the lock released, the same request prints the version.
    r = runPixalto({"--version"}, opts);
    EXPECT_EQ(r.out, "2.9\n");
    EXPECT_EQ(r.exitCode, 0);
}

// A runtime folder that does not exist must not stop the program from printing the version and
// exiting with 0.
TEST(FrontEndTest, AMissingRuntimeFolderDoesNotSilenceTheProgram) {
    test::TempDir runtime;
    test::RunOptions opts;
    opts.env["XDG_RUNTIME_DIR"] = (runtime / "no-such-folder").string();
    const auto r = runPixalto({"--version"}, opts);
    EXPECT_EQ(r.out, "2.9\n");
    EXPECT_EQ(r.exitCode, 0);
}

// Help written to a pipe with no reader must not end the program by SIGPIPE; it has to exit
// normally with code 0.
TEST(FrontEndTest, AReaderThatGoesAwayDoesNotKillTheProgram) {
    test::TempDir runtime;
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    ::close(out[0]);  // nobody reads: every write fails with a broken pipe
    const pid_t pid = ::fork();
    // In the child, stdout becomes the dead pipe, and the program replaces the process; _exit(127)
    // is reached only if execl fails.
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::signal(SIGPIPE, SIG_DFL);  // as a shell starts it
        ::setenv("XDG_RUNTIME_DIR", runtime.str().c_str(), 1);
        ::execl(PIXALTO_BINARY, PIXALTO_BINARY, "--help", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    int status = 0;
    // Waits for that one child, so the status belongs to the run of the program.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // Shows the signal number when the program was killed, and 0 otherwise.
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    // -1 stands for a run that did not exit normally, which fails the check.
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
}

// Sets XDG_RUNTIME_DIR for one test and gives the old value back after it.
struct RuntimeFolder : test::ScopedEnv {
    explicit RuntimeFolder(const char* value) : test::ScopedEnv("XDG_RUNTIME_DIR", value) {}
};

TEST(InstanceGuardTest, LockFileLivesInTheRuntimeFolderOrInTmp) {
    // The fallback name includes the user id, so users who share /tmp get separate lock files.
    const std::string inTmp = "/tmp/Pixalto 2.9-" + std::to_string(::getuid()) + ".lock";
    // A set runtime folder holds "<title>.lock"; an empty value and an unset variable both fall
    // back to the /tmp name.
    for (const auto& [runtime, expected] : std::vector<std::pair<const char*, std::string>>{
             {"/run/user/1234", "/run/user/1234/Pixalto 2.9.lock"}, {"", inTmp}, {nullptr, inTmp}}) {
        const RuntimeFolder folder(runtime);
        EXPECT_EQ(instanceLockPath("Pixalto 2.9"), expected) << (runtime ? runtime : "(unset)");
    }
}

TEST(InstanceGuardTest, OnlyOneHolderAtATimeUntilReleased) {
    test::TempDir runtime;
    const RuntimeFolder folder(runtime.str().c_str());
    // The path is taken from the same runtime folder the guard uses, before the guard is acquired.
    const std::string path = instanceLockPath("Guard Test");
    // acquireInstanceGuard returns true once this process holds the lock.
    ASSERT_TRUE(acquireInstanceGuard("Guard Test"));
    // Another open file description of the same file cannot take it.
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // flock locks belong to open file descriptions, so a second open of the file is refused even
    // inside the same process.
    EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0);
    releaseInstanceGuard();
    // After releaseInstanceGuard the lock is free and this descriptor can take it; closing fd
    // drops it again.
    EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    ::close(fd);
}

TEST(VersionTextTest, TitleCarriesTheProgramVersion) {
    // The same title names the lock file and the already-running message above.
    EXPECT_EQ(productTitle(), "Pixalto 2.9");
}

}  // namespace
}  // namespace pixalto
