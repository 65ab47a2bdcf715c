// The desktop as a user meets it, on an X server of its own (Xvfb with the
// openbox window manager): the window opens centred at its default size, a
// resize below the minimum is refused, Alt+X closes it and the settings file
// keeps its geometry; "-U" and "-T" with their windows. Skipped when Xvfb,
// openbox or xdotool is missing.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <thread>

#include "tests/services/local_http_server.h"
#include "tests/support/run_outputs.h"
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
    ~Background() { end(); }
    // Ends the program now (the X server, at the end of a session).
    void end() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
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

// The inner size once it reads as expected, or the last one read after ten
// seconds: the window manager applies a size in its own time, later still
// on a busy machine.
std::string settledSize(const std::string& display, const std::string& window, const std::string& expected) {
    std::string size = innerSize(display, window);
    for (int i = 0; i < 100 && size != expected; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        size = innerSize(display, window);
    }
    return size;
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

    // Starts pixalto on the display; the answer comes when it ends. whileRunning
    // gets its process id.
    std::future<test::RunResult> startPixalto(std::vector<std::string> args = {},
                                              std::map<std::string, std::string> extraEnv = {},
                                              std::function<void(int)> whileRunning = {}) {
        test::RunOptions opts;
        opts.whileRunning = std::move(whileRunning);
        opts.env = {{"DISPLAY", display_}, {"QT_QPA_PLATFORM", "xcb"}, {"XDG_CONFIG_HOME", (dir_ / "config").string()}};
        opts.env.merge(extraEnv);
        opts.timeoutSeconds = 120;
        fs::create_directories(dir_ / "config");
        return std::async(std::launch::async, [args, opts] { return test::runPixalto(args, opts); });
    }

    std::string findWindow() {
        const std::string found = run(display_, "timeout 60 xdotool search --sync --name '^Pixalto 2.9$'");
        return found.substr(0, found.find('\n'));
    }

    fs::path settingsFile() const { return dir_ / "config" / "Corvane" / "pixalto" / "config.ini"; }

    // Keys on a window, pressed again while a window of that title stays
    // shown: keys sent in the moment the window manager hands over the focus
    // can go astray.
    void pressUntilHidden(const std::string& window, const std::string& title, const std::string& keys) {
        const std::string shown = "xdotool search --onlyvisible --name '^" + title + "$'";
        for (int attempt = 0; attempt < 10; ++attempt) {
            run(display_, "timeout 10 xdotool windowactivate --sync " + window + " key " + keys);
            for (int i = 0; i < 20; ++i) {
                if (run(display_, shown).empty()) return;
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        }
        ADD_FAILURE() << "the window " << title << " stayed after " << keys;
    }
    void closeMainWindow(const std::string& window) { pressUntilHidden(window, "Pixalto 2.9", "alt+x"); }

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
    EXPECT_EQ(settledSize(display_, window, "510x330"), "510x330");

    run(display_, "xdotool windowsize --sync " + window + " 700 520");
    EXPECT_EQ(settledSize(display_, window, "700x520"), "700x520");
    run(display_, "xdotool windowsize " + window + " 300 200");
    EXPECT_EQ(settledSize(display_, window, "510x330"), "510x330");
    run(display_, "xdotool windowsize --sync " + window + " 640 480");
    EXPECT_EQ(settledSize(display_, window, "640x480"), "640x480");

    closeMainWindow(window);
    const test::RunResult r = first.get();
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const auto keys = windowKeys(settingsFile());
    EXPECT_EQ(keys, (std::map<std::string, std::string>{
                        {"IsMaximized", "0"}, {"Width", "640"}, {"Height", "480"}, {"X", "385"}, {"Y", "347"}}));

    // The next start opens at that geometry; the guard was let go.
    auto second = startPixalto();
    const std::string again = findWindow();
    if (again.empty()) {
        const test::RunResult r2 = second.get();
        FAIL() << "no window on the second start; it ended with " << r2.exitCode << ": " << r2.err;
    }
    EXPECT_EQ(settledSize(display_, again, "640x480"), "640x480");
    closeMainWindow(again);
    EXPECT_EQ(second.get().exitCode, 0);
}

// The system's handler for web pages is replaced by a script that notes
// what it was asked to open.
class HandlerOnXvfb : public DesktopOnXvfb {
protected:
    void SetUp() override {
        DesktopOnXvfb::SetUp();
        if (IsSkipped()) return;
        fs::create_directories(dir_ / "bin");
        const fs::path handler = dir_ / "bin" / "xdg-open";
        test::writeFile(handler, "#!/bin/sh\necho \"$1\" >> '" + opened().string() + "'\n");
        fs::permissions(handler, fs::perms::owner_all);
        const char* path = std::getenv("PATH");
        handlerPath_ = (dir_ / "bin").string() + ":" + (path ? path : "/usr/bin:/bin");
    }
    std::future<test::RunResult> startWithHandler(std::vector<std::string> args) {
        return startPixalto(std::move(args), {{"PATH", handlerPath_}});
    }
    fs::path opened() const { return dir_ / "opened.txt"; }
    // What the handler was asked to open, once it has had the time to say so.
    // The shell creates the file before its echo writes the line, so a file
    // that is there may still be empty: wait for a whole line.
    std::string openedTargets(bool expectSome) {
        const auto written = [this] {
            const std::string text = fs::exists(opened()) ? test::readFile(opened()) : "";
            return !text.empty() && text.back() == '\n';
        };
        for (int i = 0; i < 100 && expectSome && !written(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return fs::exists(opened()) ? test::readFile(opened()) : "";
    }
    std::string findPage() {
        const std::string found = run(display_, "timeout 60 xdotool search --sync --name '^Uninstall$'");
        return found.substr(0, found.find('\n'));
    }
    // Return (Yes) on a box.
    void answerYes(const std::string& box, const std::string& title) { pressUntilHidden(box, title, "Return"); }
    std::string handlerPath_;
};

// "-U": Next opens the uninstall page while the box is ticked; unticked
// (Space on the box, which has the focus) it ends without opening anything.
TEST_F(HandlerOnXvfb, TheUninstallPageOpensItsWebPageOnlyWhenTicked) {
    struct Case {
        const char* keys;
        const char* opened;
    };
    const Case cases[] = {
        {"Return", "https://www.corvane.example/uninstall/pixalto/\n"},
        {"space Return", ""},
    };
    for (const Case& c : cases) {
        fs::remove(opened());
        auto page = startWithHandler({"-U"});
        const std::string window = findPage();
        if (window.empty()) {
            const test::RunResult r = page.get();
            FAIL() << "no uninstall page appeared (" << c.keys << "); it ended with " << r.exitCode
                   << ", signal " << r.signal << ": " << r.err;
        }
        EXPECT_EQ(settledSize(display_, window, "300x100"), "300x100");
        run(display_, "xdotool windowactivate --sync " + window + " key " + c.keys);
        const test::RunResult r = page.get();
        EXPECT_EQ(r.exitCode, 0) << r.err;
        if (*c.opened == '\0') std::this_thread::sleep_for(std::chrono::milliseconds(500));
        EXPECT_EQ(openedTargets(*c.opened != '\0'), c.opened) << c.keys;
    }
    EXPECT_FALSE(fs::exists(settingsFile())) << "the page reads and writes no settings";
}

// Start-up with the scheduled check due: the question, Yes, the server's 291,
// the new-version question, Yes opens the homepage; the date of the check is
// saved with the settings.
TEST_F(HandlerOnXvfb, TheDueUpdateCheckAsksAndOpensTheHomepageForANewVersion) {
    test::LocalHttpServer server(test::ServerManner::Answer, "HTTP/1.0 200 OK\r\n\r\n291");
    fs::create_directories(settingsFile().parent_path());
    test::writeFile(settingsFile(), "[General]\r\nUpdate Range=1\r\nUpdate Date=1\r\n");
    auto desktop = startPixalto({}, {{"PATH", handlerPath_}, {"PIXALTO_UPDATE_URL", server.url()}});
    const std::string window = findWindow();
    ASSERT_FALSE(window.empty()) << "no window appeared";
    for (const char* title : {"Check for Updates", "New Update"}) {
        const std::string found = run(display_, std::string("timeout 60 xdotool search --sync --name '^") + title + "$'");
        const std::string box = found.substr(0, found.find('\n'));
        ASSERT_FALSE(box.empty()) << "no box " << title;
        answerYes(box, title);
    }
    EXPECT_EQ(openedTargets(true), "https://www.corvane.example/pixalto/\n");
    EXPECT_TRUE(server.request().starts_with("GET /files/pixalto.dat HTTP/1.0\r\n")) << server.request();
    closeMainWindow(window);
    EXPECT_EQ(desktop.get().exitCode, 0);
    const std::string saved = test::readFile(settingsFile());
    const size_t at = saved.find("Update Date = ");
    ASSERT_NE(at, std::string::npos) << saved;
    const long long date = std::atoll(saved.c_str() + at + 14);
    EXPECT_NEAR(static_cast<double>(date), static_cast<double>(std::time(nullptr)), 86400.0)
        << "the date of the check is now, in local time";
}

// "-T" under a window manager: the pictures show the window with its frame.
TEST_F(HandlerOnXvfb, TheScreenshotsShowTheFramedWindow) {
    const fs::path shots = dir_ / "shots";
    fs::create_directories(shots);
    const test::RunResult r = startWithHandler({"-T", shots.string()}).get();
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const QImage full(QString::fromStdString((shots / "pixalto1.jpg").string()));
    const QImage small(QString::fromStdString((shots / "pixalto1x.jpg").string()));
    ASSERT_FALSE(full.isNull());
    EXPECT_GT(full.width(), 510);   // the inner 510 x 330 and the frame around it
    EXPECT_GT(full.height(), 330);
    EXPECT_EQ(small.width(), 180);
    EXPECT_EQ(small.height(), std::lround(full.height() * 180.0 / full.width()));
    EXPECT_FALSE(fs::exists(settingsFile()));
    EXPECT_FALSE(fs::exists(opened()));
}

// 24 pictures of noise, converted to PNG into their own folder (the output
// folder of a list opened with nothing chosen yet), slowly enough to be
// caught in the middle.
class RunOnXvfb : public DesktopOnXvfb {
protected:
    void SetUp() override {
        DesktopOnXvfb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        test::writeNoisePictures(in(), 24);
        if (HasFatalFailure()) return;
        fs::create_directories(settingsFile().parent_path());
        test::writeFile(settingsFile(), "[Output]\nFormat=png\nPNG Compression=3\n");
    }

    fs::path in() const { return dir_ / "in"; }

    // Starts the program on the folder and the run with F5; gives the
    // program's process id once the first output is in place.
    int startRunUntilFirstOutput(std::future<test::RunResult>& running) {
        std::promise<int> pid;
        running = startPixalto({in().string() + "/"}, {}, [&pid](int id) { pid.set_value(id); });
        const int id = pid.get_future().get();
        const std::string window = findWindow();
        EXPECT_FALSE(window.empty()) << "no window appeared";
        for (int i = 0; i < 200 && run(display_, "xdotool search --name '^Converting'").empty(); ++i) {
            run(display_, "xdotool windowactivate --sync " + window + " key F5");
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        for (int i = 0; i < 3000 && !test::anyFinishedOutput(in()); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_TRUE(test::anyFinishedOutput(in())) << "the run did not start";
        return id;
    }

    // Nothing beside the pictures but finished outputs another decoder reads,
    // fewer than the pictures.
    void expectOnlyFinishedOutputs() { test::expectOnlyFinishedOutputs(in(), 24, "desktop run"); }
};

TEST_F(RunOnXvfb, ASignalMidRunLeavesOnlyFinishedOutputsSavesTheSettingsAndEndsByIt) {
    std::future<test::RunResult> running;
    const int id = startRunUntilFirstOutput(running);
    ASSERT_FALSE(HasFailure());
    ::kill(id, SIGTERM);
    const test::RunResult r = running.get();

    EXPECT_EQ(r.signal, SIGTERM) << "exit status " << r.exitCode << ": " << r.err;
    expectOnlyFinishedOutputs();
    // The program saved on its way out, as it does when closed.
    EXPECT_NE(test::readFile(settingsFile()).find("Recent Out Folders"), std::string::npos);
}

// The end of the session takes the X server away in the middle of a run: the
// program ends (Qt gives up on the lost display) without leaving the files
// it was writing on its threads.
TEST_F(RunOnXvfb, TheXServerGoingAwayMidRunLeavesOnlyFinishedOutputs) {
    std::future<test::RunResult> running;
    startRunUntilFirstOutput(running);
    ASSERT_FALSE(HasFailure());
    server_->end();
    const test::RunResult r = running.get();

    EXPECT_NE(r.signal, SIGKILL) << "the program did not end by itself: " << r.err;
    EXPECT_NE(r.exitCode, 0) << r.err;
    expectOnlyFinishedOutputs();
}

}  // namespace
}  // namespace pixalto
