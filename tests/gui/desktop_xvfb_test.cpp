// The desktop as a user meets it, on an X server of its own (Xvfb with the
// openbox window manager): the window opens centred at its default size, a
// resize below the minimum is refused, Alt+X closes it and the settings file
// keeps its geometry. Skipped when Xvfb, openbox or xdotool is missing.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <thread>

#include "tests/support/test_support.h"

extern char** environ;

namespace pixalto {
namespace {

namespace fs = std::filesystem;

bool onPath(const std::string& tool) {
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// A program running in the background until the object goes.
class Background {
public:
    Background(std::vector<std::string> args, std::vector<std::string> extraEnv = {}) {
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> envStore;
        for (char** e = environ; *e; ++e) envStore.push_back(*e);
        for (std::string& e : extraEnv) envStore.push_back(e);
        std::vector<char*> envp;
        for (std::string& e : envStore) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t quiet;  // their chatter is no part of the test's output
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&pid_, argv[0], &quiet, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&quiet);
    }
    ~Background() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    bool started() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
};

// What a command printed, with DISPLAY set for it.
std::string run(const std::string& display, const std::string& command) {
    std::string out;
    FILE* pipe = ::popen(("DISPLAY=" + display + " " + command + " 2>/dev/null").c_str(), "r");
    if (!pipe) return out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    ::pclose(pipe);
    return out;
}

// "WIDTHxHEIGHT" of the window's inner size, as xdotool reports it.
std::string innerSize(const std::string& display, const std::string& window) {
    const std::string geometry = run(display, "xdotool getwindowgeometry " + window);
    const size_t at = geometry.find("Geometry: ");
    if (at == std::string::npos) return "";
    return geometry.substr(at + 10, geometry.find('\n', at) - at - 10);
}

std::map<std::string, std::string> windowKeys(const fs::path& file) {
    std::map<std::string, std::string> keys;
    std::ifstream in(file);
    std::string line;
    bool inWindow = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.starts_with("[")) inWindow = line == "[Window]";
        const size_t eq = line.find(" = ");
        if (inWindow && eq != std::string::npos) keys[line.substr(0, eq)] = line.substr(eq + 3);
    }
    return keys;
}

class DesktopOnXvfb : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "openbox", "xdotool"})
            if (!onPath(tool)) GTEST_SKIP() << tool << " is not installed";

        // Xvfb picks a free display itself and writes its number when ready.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        server_ = std::make_unique<Background>(std::vector<std::string>{
            "Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
        ::close(ready[1]);
        ASSERT_TRUE(server_->started());
        char number[32] = {};
        const ssize_t got = ::read(ready[0], number, sizeof number - 1);
        ::close(ready[0]);
        ASSERT_GT(got, 0) << "Xvfb did not start";
        display_ = ":" + std::string(number, static_cast<size_t>(got - (number[got - 1] == '\n' ? 1 : 0)));

        // The window manager touches a file once it manages windows.
        const fs::path managing = dir_ / "openbox-ready";
        manager_ = std::make_unique<Background>(
            std::vector<std::string>{"openbox", "--startup", "touch '" + managing.string() + "'"},
            std::vector<std::string>{"DISPLAY=" + display_});
        for (int i = 0; i < 200 && !fs::exists(managing); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_TRUE(fs::exists(managing)) << "openbox did not start";
    }

    // Starts pixalto on the display; the answer comes when it ends.
    std::future<test::RunResult> startPixalto(std::vector<std::string> args = {}) {
        test::RunOptions opts;
        opts.env = {{"DISPLAY", display_}, {"QT_QPA_PLATFORM", "xcb"}, {"XDG_CONFIG_HOME", (dir_ / "config").string()}};
        opts.timeoutSeconds = 60;
        fs::create_directories(dir_ / "config");
        return std::async(std::launch::async, [args, opts] { return test::runPixalto(args, opts); });
    }

    std::string findWindow() {
        const std::string found = run(display_, "timeout 30 xdotool search --sync --name '^Pixalto 2.9$'");
        return found.substr(0, found.find('\n'));
    }

    fs::path settingsFile() const { return dir_ / "config" / "Corvane" / "pixalto" / "config.ini"; }

    test::TempDir dir_;
    std::string display_;
    std::unique_ptr<Background> server_;
    std::unique_ptr<Background> manager_;
};

TEST_F(DesktopOnXvfb, OpensCentredRefusesToShrinkBelowTheMinimumAndKeepsItsGeometry) {
    auto first = startPixalto();
    const std::string window = findWindow();
    ASSERT_FALSE(window.empty()) << "no window appeared";
    run(display_, "xdotool windowactivate --sync " + window);
    EXPECT_EQ(innerSize(display_, window), "510x330");

    run(display_, "xdotool windowsize --sync " + window + " 700 520");
    EXPECT_EQ(innerSize(display_, window), "700x520");
    run(display_, "xdotool windowsize " + window + " 300 200");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(innerSize(display_, window), "510x330");
    run(display_, "xdotool windowsize --sync " + window + " 640 480");
    EXPECT_EQ(innerSize(display_, window), "640x480");

    run(display_, "xdotool windowactivate --sync " + window + " key alt+x");
    const test::RunResult r = first.get();
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const auto keys = windowKeys(settingsFile());
    EXPECT_EQ(keys, (std::map<std::string, std::string>{
                        {"IsMaximized", "0"}, {"Width", "640"}, {"Height", "480"}, {"X", "385"}, {"Y", "347"}}));

    // The next start opens at that geometry; the guard was let go.
    auto second = startPixalto();
    const std::string again = findWindow();
    ASSERT_FALSE(again.empty());
    EXPECT_EQ(innerSize(display_, again), "640x480");
    run(display_, "xdotool windowactivate --sync " + again + " key alt+x");
    EXPECT_EQ(second.get().exitCode, 0);
}

}  // namespace
}  // namespace pixalto
