// The Help and Converter commands of the main window (About, the converter
// search, the update check) and the last start-up steps with the scheduled
// update check.
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <functional>

#include "gui/file_list/file_list_commands.h"
#include "gui/file_list/file_list_model.h"
#include "gui/main_window/command_table.h"
#include "gui/main_window/start_up.h"
#include "gui/qt_message_boxes.h"
#include "gui/service_windows/about_box.h"
#include "gui/service_windows/converter_search.h"
#include "gui/service_windows/link_label.h"
#include "tests/gui/main_window_fixture.h"
#include "tests/services/local_http_server.h"
#include "tests/support/recording_doubles.h"
#include "tests/support/test_support.h"

namespace pixalto {
namespace {

using HelpCommands = test::MainWindowTest;
using StartUp = test::MainWindowTest;

constexpr int64_t kNow = 1'800'000'000;
constexpr int64_t kDay = 86400;

// Runs a command whose modal window the step then works with; the step sees
// the window that was modal and whether the main window was blocked by it.
template <typename Window>
void runWithModal(MainWindow& main, int command, const std::function<void(Window&)>& step) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
        QWidget* active = QApplication::activeModalWidget();
        auto* modal = dynamic_cast<Window*>(active);
        if (modal == nullptr) {
            if (active != nullptr) active->close();  // some other window: the test fails, but ends
            return;
        }
        seen = true;
        EXPECT_EQ(modal->parentWidget(), &main) << "owned by the main window";
        EXPECT_TRUE(QApplication::activeModalWidget() == modal && modal->isModal());
        step(*modal);
        if (modal->isVisible()) modal->reject();  // never leave a test hanging
    });
    main.runCommand(command);
    EXPECT_TRUE(seen);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "closed after the command";
}

TEST_F(HelpCommands, AboutOpensTheBoxWhoseMailLinkOpensAMailAndEscapeCloses) {
    MainWindow& w = window();
    w.show();
    bool stillOpenAfterLink = false;
    bool closedByEscape = false;
    runWithModal<AboutBox>(w, CmdAbout, [&](AboutBox& box) {
        EXPECT_EQ(box.windowTitle(), "About...");
        QTest::mouseClick(box.mailLink(), Qt::LeftButton);
        stillOpenAfterLink = box.isVisible();
        QTest::keyClick(&box, Qt::Key_Escape);
        closedByEscape = !box.isVisible();
    });
    EXPECT_TRUE(stillOpenAfterLink);
    EXPECT_TRUE(closedByEscape);
    EXPECT_EQ(opener.opened, std::vector<std::string>{"mailto:support@corvane.example"});
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(HelpCommands, TheConverterSearchOpensTheSearchPageForCleanedExtensions) {
    MainWindow& w = window();
    w.show();
    runWithModal<ConverterSearch>(w, CmdCustomConverter, [](ConverterSearch& search) {
        EXPECT_EQ(search.fromField()->text(), "");
        search.fromField()->setText(".PCX");
        search.toField()->setText(" JPG ");
        QTest::keyClick(search.toField(), Qt::Key_Return);  // Enter acts as Search
    });
    EXPECT_EQ(opener.opened, std::vector<std::string>{"https://www.corvane.example/find/pcx-jpg/"});

    // A lone dot warns and keeps the window with its texts.
    runWithModal<ConverterSearch>(w, CmdCustomConverter, [](ConverterSearch& search) {
        search.fromField()->setText(".");
        search.toField()->setText("png");
        search.search();
        EXPECT_TRUE(search.isVisible());
        EXPECT_EQ(search.fromField()->text(), ".");
    });
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Please, fill all required fields and try again!");
    EXPECT_EQ(opener.opened.size(), 1u);
}

TEST_F(HelpCommands, CheckForANewVersionAsksNothingFirstAndLeavesTheDate) {
    struct Case {
        const char* body;
        bool yes;
        const char* title;  // of the one box
        bool homepage;
    };
    const Case cases[] = {
        {"291", true, "New Update", true},
        {"291", false, "New Update", false},
        {"290", true, "No Update", false},
        {"x", true, "Error", false},
    };
    MainWindow& w = window();
    for (const Case& c : cases) {
        test::LocalHttpServer server(test::ServerManner::Answer,
                                     std::string("HTTP/1.0 200 OK\r\n\r\n") + c.body);
        const test::ScopedEnv updateUrl(kUpdateUrlVariable, server.url().c_str());
        w.settings().general.updateRange = 0;
        w.settings().general.updateDate = static_cast<int32_t>(kNow - 100 * kDay);
        boxes = RecordingMessageBoxes();
        boxes.answers = {c.yes};
        opener.opened.clear();

        w.runCommand(CmdCheckForNewVersion);
        ASSERT_EQ(boxes.shown.size(), 1u) << c.body;
        EXPECT_EQ(boxes.shown[0].title, c.title) << c.body;
        EXPECT_EQ(opener.opened.size(), c.homepage ? 1u : 0u) << c.body;
        if (c.homepage) {
            EXPECT_EQ(opener.opened[0], "https://www.corvane.example/pixalto/");
        }
        EXPECT_EQ(w.settings().general.updateDate, kNow - 100 * kDay) << "the menu entry leaves the schedule alone";
    }
}

TEST_F(StartUp, TheScheduledCheckAsksWhenDueAndTheOpenWithFilesAreAdded) {
    test::TempDir dir;
    const std::string file = (dir / "a.pcx").string();
    test::writeFile(file, "not really a picture");
    struct Case {
        int32_t range;
        int64_t daysAgo;
        bool asked;
    };
    const Case cases[] = {
        {1, 8, true},       // a week and a day
        {1, 6, false},      // not yet a week
        {5, 10000, false},  // never
    };
    for (const Case& c : cases) {
        MainWindow& w = window();
        w.show();
        w.settings().general.updateRange = c.range;
        w.settings().general.updateDate = static_cast<int32_t>(kNow - c.daysAgo * kDay);
        boxes = RecordingMessageBoxes();  // answers No: nothing goes to the network

        finishStartUp(w, {file}, kNow);
        flushAddedFiles(w.fileListContext());
        ASSERT_EQ(w.fileRows()->rowCount(), 1) << c.daysAgo;
        EXPECT_EQ(w.fileRows()->pathAt(0), file);
        EXPECT_EQ(boxes.asked.size(), c.asked ? 1u : 0u) << c.daysAgo;
        EXPECT_EQ(w.settings().general.updateDate, c.asked ? kNow : kNow - c.daysAgo * kDay) << c.daysAgo;
        EXPECT_GT(w.fileList()->width(), 0) << "the layout rule has run";
    }
}

// The start-up question comes before the window manager has activated the
// main window; it still belongs to (and is centred on) the main window.
TEST_F(StartUp, ABoxWithoutAnActiveWindowBelongsToTheShownMainWindow) {
    QWidget other;
    EXPECT_EQ(messageBoxOwner(&other), &other);
    MainWindow& w = window();
    EXPECT_EQ(messageBoxOwner(nullptr), nullptr) << "a hidden main window owns nothing";
    w.show();
    EXPECT_EQ(messageBoxOwner(nullptr), &w);
    EXPECT_EQ(messageBoxOwner(&other), &other);
}

}  // namespace
}  // namespace pixalto
