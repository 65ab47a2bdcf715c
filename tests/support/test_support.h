#pragma once
// Helpers shared by the test programs: temporary folders, running the built
// program with private XDG folders, and the optional shared PCX fixtures.
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pixalto::test {

// A fresh folder below the system's temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

struct RunResult {
    // How the process ended: its exit status, or the signal that killed it
    // (then exitCode is -1). A process that exits with 128 + a signal's
    // number did not die by the signal: a shell loop around it goes on.
    int exitCode = -1;
    int signal = 0;
    std::string out;         // everything printed on stdout
    std::string err;         // everything printed on stderr
};

struct RunOptions {
    std::string stdinText;                      // fed to the program, then closed
    std::map<std::string, std::string> env;     // extra environment variables
    std::string workingDir;                     // "" keeps the current one
    int timeoutSeconds = 120;                   // killed after this long
    std::string binary;                         // "" runs the built pixalto
    // Under root: the user id the program runs as (its own folders are given
    // to that user); -1 keeps the test's user.
    int runAsUser = -1;
    // Runs on a thread of its own while the program runs, with its process
    // id (to send it signals, for example).
    std::function<void(int pid)> whileRunning;
};

// Runs the program with its own XDG_RUNTIME_DIR and XDG_CONFIG_HOME (fresh
// folders unless opts.env names them) and collects its output. DISPLAY,
// WAYLAND_DISPLAY and QT_QPA_PLATFORM are passed on only when opts.env names
// them, so a run that hands over to the desktop finds no display by default.
RunResult runPixalto(const std::vector<std::string>& args, const RunOptions& opts = {});

// Folder of the shared PCX fixtures, or "" when it is not there.
std::string sharedFixtures();

// Sets (value null: removes) an environment variable for the life of the
// object and gives the process its old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

// A small valid PCX picture of one colour (an ImageMagick colour name or
// "#RRGGBB"), made by ImageMagick; a failure fails the calling test.
void makePcx(const std::filesystem::path& path, const std::string& color = "red", const std::string& size = "8x6");

std::string readFile(const std::filesystem::path& p);
void writeFile(const std::filesystem::path& p, const std::string& bytes);

}  // namespace pixalto::test

// Skips the current test when the shared fixtures are absent.
#define PIXALTO_REQUIRE_SHARED_FIXTURES()                                        \
    do {                                                                         \
        if (::pixalto::test::sharedFixtures().empty())                           \
            GTEST_SKIP() << "shared PCX fixtures are not present";               \
    } while (0)
