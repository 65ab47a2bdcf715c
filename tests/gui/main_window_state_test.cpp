// The window's geometry between runs: opening where the settings say (made
// usable on the screens there are), and what the shutdown keeps.
#include "config/settings_file.h"
#include "gui/main_window/command_table.h"
#include "gui/main_window/window_state.h"
#include "tests/gui/main_window_fixture.h"
#include "tests/support/test_support.h"

namespace pixalto {
namespace {

const Box kScreen{0, 0, 1280, 1024};

bool inside(const Box& inner, const Box& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

TEST(WindowGeometry, AUsableSavedGeometryIsKept) {
    for (const Box saved : {Box{100, 100, 510, 330}, Box{385, 347, 510, 330}, Box{0, 0, 1280, 1024},
                            Box{700, 600, 580, 424}}) {
        EXPECT_EQ(usableWindowBox(saved, {kScreen}), saved);
    }
    // on the second of two screens
    const Box right{1280, 0, 1920, 1080};
    EXPECT_EQ(usableWindowBox({1500, 200, 800, 600}, {kScreen, right}), (Box{1500, 200, 800, 600}));
}

TEST(WindowGeometry, AbsurdGeometryStillOpensOnAScreenAtAUsableSize) {
    const struct {
        Box saved;
        Box expected;
    } cases[] = {
        {{-5, -7, -100, -200}, {0, 0, 510, 330}},                  // negative size: the minimum, moved on
        {{0, 0, 100000, 100000}, {0, 0, 1280, 1024}},              // larger than the screen: the screen
        {{5000, 5000, 600, 400}, {340, 312, 600, 400}},            // off every screen: centred on the primary
        {{-100000, -100000, 510, 330}, {385, 347, 510, 330}},
        {{-2147483647, 2147483647, 2147483647, 2147483647}, {0, 0, 1280, 1024}},
        {{1100, 900, 510, 330}, {770, 694, 510, 330}},             // partly visible: pushed fully on
        {{1250, 100, 510, 330}, {385, 347, 510, 330}},             // a 30 pixel strip: lost, centred
    };
    for (const auto& c : cases) {
        const Box got = usableWindowBox(c.saved, {kScreen});
        EXPECT_EQ(got, c.expected) << c.saved.x << "," << c.saved.y << " " << c.saved.width << "x" << c.saved.height;
        EXPECT_TRUE(inside(got, kScreen));
    }
    // A screen smaller than the minimum still gets the minimum size.
    EXPECT_EQ(usableWindowBox({0, 0, 2000, 2000}, {{0, 0, 400, 300}}), (Box{0, 0, 510, 330}));
}

TEST(WindowGeometry, TheShutdownKeepsWhatTheStateAllows) {
    GeneralSettings before;
    before.windowX = 10;
    before.windowY = 20;
    before.windowWidth = 600;
    before.windowHeight = 400;
    const Box now{30, 40, 700, 500};

    GeneralSettings maximised = before;
    recordWindowState(maximised, WindowShowState::Maximized, {0, 0, 1280, 1000});
    EXPECT_EQ(maximised.isMaximized, 1);
    EXPECT_EQ(savedWindowBox(maximised), savedWindowBox(before));

    GeneralSettings minimised = before;
    minimised.isMaximized = 1;
    recordWindowState(minimised, WindowShowState::Minimized, now);
    EXPECT_EQ(minimised.isMaximized, 1);
    EXPECT_EQ(savedWindowBox(minimised), savedWindowBox(before));

    GeneralSettings normal = before;
    normal.isMaximized = 1;
    recordWindowState(normal, WindowShowState::Normal, now);
    EXPECT_EQ(normal.isMaximized, 0);
    EXPECT_EQ(savedWindowBox(normal), now);
}

using MainWindowState = test::MainWindowTest;

TEST_F(MainWindowState, OpensAtTheSavedGeometryAndRecordsEachState) {
    settings_.general.windowX = 50;
    settings_.general.windowY = 60;
    settings_.general.windowWidth = 700;
    settings_.general.windowHeight = 500;
    MainWindow& w = window();
    EXPECT_FALSE(w.isVisible());  // built hidden
    EXPECT_EQ(w.size(), QSize(700, 500));
    EXPECT_EQ(w.pos(), QPoint(50, 60));
    w.show();

    w.resize(640, 480);
    w.move(70, 80);
    GeneralSettings normal;
    normal.isMaximized = 1;
    w.recordWindowState(normal);
    EXPECT_EQ(normal.isMaximized, 0);
    EXPECT_EQ(savedWindowBox(normal), (Box{70, 80, 640, 480}));

    GeneralSettings maximised = normal;
    w.setWindowState(Qt::WindowMaximized);
    w.recordWindowState(maximised);
    EXPECT_EQ(maximised.isMaximized, 1);
    EXPECT_EQ(savedWindowBox(maximised), savedWindowBox(normal));

    GeneralSettings minimised = maximised;
    w.setWindowState(Qt::WindowMinimized);
    w.recordWindowState(minimised);
    EXPECT_EQ(minimised.isMaximized, 1);
    EXPECT_EQ(savedWindowBox(minimised), savedWindowBox(normal));
}

TEST_F(MainWindowState, AMaximisedStartKeepsTheNormalGeometryForLater) {
    settings_.general.isMaximized = 1;
    settings_.general.windowWidth = 600;
    settings_.general.windowHeight = 420;
    MainWindow& w = window();
    EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
    w.show();
    w.close();
    EXPECT_EQ(w.settings().general.isMaximized, 1);
    EXPECT_EQ(w.settings().general.windowWidth, 600);
    EXPECT_EQ(w.settings().general.windowHeight, 420);
}

TEST_F(MainWindowState, ClosingRecordsTheStateAndWithoutSaveWindowPositionNoWindowKeysAreWritten) {
    test::TempDir dir;
    const std::string file = (dir / "config.ini").string();
    for (const int8_t save : {1, 0}) {
        settings_.general = GeneralSettings();
        settings_.general.saveWindowPosition = save;
        MainWindow& w = window();
        w.show();
        w.resize(720, 520);
        w.move(33, 44);
        bool closed = false;
        QObject::connect(&w, &MainWindow::closed, [&closed] { closed = true; });
        w.runCommand(CmdExit);
        EXPECT_TRUE(closed);
        EXPECT_FALSE(w.isVisible());
        ASSERT_TRUE(saveSettingsTo(file, w.settings().conversion, w.settings().general));

        const std::string text = test::readFile(file);
        EXPECT_EQ(text.find("IsMaximized") != std::string::npos, save == 1) << text.substr(0, 400);
        ConversionSettings settings;
        GeneralSettings general;
        ASSERT_TRUE(loadSettingsFrom(file, settings, general));
        EXPECT_EQ(savedWindowBox(general), save ? (Box{33, 44, 720, 520}) : (Box{100, 100, 510, 330}));
    }
}

TEST_F(MainWindowState, AbsurdSettingsStillOpenTheWindowOnTheScreen) {
    const Box screen{0, 0, 1024, 768};
    for (const Box saved : {Box{-300, -300, -20, -20}, Box{0, 0, 100000, 100000}, Box{90000, -90000, 600, 400}}) {
        settings_.general.windowX = saved.x;
        settings_.general.windowY = saved.y;
        settings_.general.windowWidth = saved.width;
        settings_.general.windowHeight = saved.height;
        MainWindow& w = window({screen});
        const QRect opened(w.pos(), w.size());
        EXPECT_TRUE(QRect(0, 0, 1024, 768).contains(opened)) << saved.x << " " << saved.width;
        EXPECT_GE(w.width(), 510);
        EXPECT_GE(w.height(), 330);
    }
}

}  // namespace
}  // namespace pixalto
