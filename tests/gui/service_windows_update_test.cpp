// The update check in the desktop: its outcome boxes against a loopback
// server, the start-up schedule on a fixed clock, and the windows' life while
// the check waits.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdlib>

#include "config/language_table.h"
#include "gui/service_windows/update_windows.h"
#include "tests/services/local_http_server.h"
#include "tests/support/recording_doubles.h"

namespace pixalto {
namespace {

// The windows read their texts from the language table.
class UpdateWindows : public ::testing::Test {
protected:
    // Loaded once for the whole suite, before any box text is needed.
    static void SetUpTestSuite() { loadLanguage(); }
};

// The windows read their texts from the language table.
class UpdateSchedule : public ::testing::Test {
protected:
    // Loaded once for the whole suite, before any box text is needed.
    static void SetUpTestSuite() { loadLanguage(); }
};

using test::LocalHttpServer;
using test::ServerManner;

// A minimal HTTP/1.0 reply whose body is the version text the check reads.
std::string replyWithBody(const std::string& body) {
    return "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n" + body;
}

// Overwrites the variable each time, so every test points the check at its own server; the setting
// stays in the process until the next call.
void pointUpdatesAt(const std::string& url) { setenv(kUpdateUrlVariable, url.c_str(), 1); }

struct OutcomeCase {
    const char* body;
    UpdateVerdict verdict;
};

TEST_F(UpdateWindows, EachOutcomeShowsItsBox) {
    // The cases show 291 and above counting as new and 290 and below as no update; leading spaces
    // and a trailing line break are tolerated, while a body that is not a number, or is empty,
    // counts as a connection problem.
    const OutcomeCase cases[] = {
        {"291", UpdateVerdict::NewVersion},
        {" 2910", UpdateVerdict::NewVersion},
        {"290", UpdateVerdict::NoUpdate},
        {"150\r\n", UpdateVerdict::NoUpdate},
        {"abc", UpdateVerdict::ConnectionProblem},
        {"", UpdateVerdict::ConnectionProblem},
    };
    for (const OutcomeCase& c : cases) {
        // A fresh server per case, so the recorded request belongs to this case alone.
        LocalHttpServer server(ServerManner::Answer, replyWithBody(c.body));
        pointUpdatesAt(server.url());
        RecordingMessageBoxes boxes;
        // The single Yes answers the download question in the new-version case; the other cases
        // ask nothing.
        boxes.answers = {true};
        RecordingTargetOpener opener;
        EXPECT_EQ(checkForUpdateInWindow(boxes, opener), c.verdict) << c.body;
        // Every outcome starts from the same plain GET request for the version file.
        EXPECT_TRUE(server.request().starts_with("GET /files/pixalto.dat HTTP/1.0\r\n")) << server.request();
        switch (c.verdict) {
            case UpdateVerdict::NewVersion:
                // Yes to the download question opens the program's page in the new-version case.
                EXPECT_EQ(boxes.asked, std::vector<Question>{Question::DownloadUpdate});
                ASSERT_EQ(boxes.shown.size(), 1u);
                EXPECT_EQ(boxes.shown[0].icon, BoxIcon::Question);
                EXPECT_EQ(boxes.shown[0].title, "New Update");
                EXPECT_EQ(opener.opened, std::vector<std::string>{"https://www.corvane.example/pixalto/"});
                break;
            case UpdateVerdict::NoUpdate:
                ASSERT_EQ(boxes.shown.size(), 1u);
                EXPECT_EQ(boxes.shown[0].icon, BoxIcon::Information);
                EXPECT_EQ(boxes.shown[0].title, "No Update");
                EXPECT_EQ(boxes.shown[0].text,
                          "There is no update of Pixalto yet. You're using the most recent version.");
                EXPECT_TRUE(opener.opened.empty());
                break;
            case UpdateVerdict::ConnectionProblem:
                ASSERT_EQ(boxes.shown.size(), 1u);
                EXPECT_EQ(boxes.shown[0].icon, BoxIcon::Error);
                EXPECT_EQ(boxes.shown[0].text, "Internet connection problems!");
                EXPECT_TRUE(opener.opened.empty());
                break;
        }
    }
}

TEST_F(UpdateWindows, NoToTheNewVersionOpensNothing) {
    LocalHttpServer server(ServerManner::Answer, replyWithBody("291"));
    pointUpdatesAt(server.url());
    RecordingMessageBoxes boxes;
    // No to the download question must leave the opener untouched even though the verdict is still
    // a new version.
    boxes.answers = {false};
    RecordingTargetOpener opener;
    EXPECT_EQ(checkForUpdateInWindow(boxes, opener), UpdateVerdict::NewVersion);
    EXPECT_EQ(boxes.asked, std::vector<Question>{Question::DownloadUpdate});
    EXPECT_TRUE(opener.opened.empty());
}

TEST_F(UpdateWindows, AnUnreachableServerGivesTheErrorWithoutTheLongWait) {
    // A port that refuses connections, so the check fails at once instead of waiting for data.
    const test::RefusingPort refusing;
    pointUpdatesAt(refusing.url());
    RecordingMessageBoxes boxes;
    RecordingTargetOpener opener;
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(checkForUpdateInWindow(boxes, opener), UpdateVerdict::ConnectionProblem);
    EXPECT_LT(clock.elapsed(), 5000);  // refused at once, not the ten-second wait for data
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Internet connection problems!");
}

TEST_F(UpdateWindows, TheWindowsKeepRunningUnderABusyCursorWhileTheCheckWaits) {
    // The silent server accepts but never answers, so the check waits until its data limit runs
    // out.
    LocalHttpServer server(ServerManner::Silent);
    pointUpdatesAt(server.url());
    int ticks = 0;
    int busyTicks = 0;
    QTimer timer;
    // The timer callback runs only while the event loop is processed, so its ticks prove the
    // windows kept running during the wait, and busy ticks record the cursor each time.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        const QCursor* cursor = QApplication::overrideCursor();
        if (cursor != nullptr && cursor->shape() == Qt::BusyCursor) ++busyTicks;
    });
    timer.start(10);
    RecordingMessageBoxes boxes;
    RecordingTargetOpener opener;
    FetchLimits limits;
    // The 400-millisecond limit keeps the test short, with room for the 10-millisecond timer to
    // tick at least five times.
    limits.dataWait = std::chrono::milliseconds(400);
    EXPECT_EQ(checkForUpdateInWindow(boxes, opener, limits), UpdateVerdict::ConnectionProblem);
    timer.stop();
    EXPECT_GE(ticks, 5);
    // Every tick during the wait saw the busy cursor, so it was set before the first tick and kept
    // to the end.
    EXPECT_EQ(busyTicks, ticks);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);  // restored afterwards
}

// A fixed clock value in seconds; below the largest 32-bit value, so the casts to the settings'
// 32-bit date keep it intact.
constexpr int64_t kNow = 1'800'000'000;
constexpr int64_t kDay = 86400;

TEST_F(UpdateSchedule, AsksWhenDueAndDatesTheCheckWhateverTheAnswer) {
    LocalHttpServer server(ServerManner::Answer, replyWithBody("290"));
    pointUpdatesAt(server.url());
    for (const bool yes : {true, false}) {
        GeneralSettings general;
        // With the last check eight days back, a weekly range is due.
        general.updateRange = 1;  // every week
        general.updateDate = static_cast<int32_t>(kNow - 8 * kDay);
        RecordingMessageBoxes boxes;
        boxes.answers = {yes};
        RecordingTargetOpener opener;
        // True means the question was asked; the date is moved to now whether the answer is Yes or
        // No.
        EXPECT_TRUE(runScheduledUpdateCheckInWindow(general, kNow, boxes, opener));
        EXPECT_EQ(boxes.asked, std::vector<Question>{Question::CheckForUpdates});
        EXPECT_EQ(general.updateDate, kNow);
        // The question; then Yes runs the check, which ends in its box, and No shows nothing more.
        ASSERT_EQ(boxes.shown.size(), yes ? 2u : 1u);
        EXPECT_EQ(boxes.shown[0].title, "Check for Updates");
        EXPECT_EQ(boxes.shown[0].text, "Do you want to check for updates?");
        if (yes) {
            EXPECT_EQ(boxes.shown[1].title, "No Update");
        }
    }
}

TEST_F(UpdateSchedule, NotDueOrNeverAsksNothingAndKeepsTheDate) {
    struct Case {
        int32_t range;
        int64_t daysAgo;
    };
    // Each case must ask nothing and leave the stored date exactly as set.
    const Case cases[] = {
        {1, 6},       // a week has not passed
        {1, 7},       // exactly a week: not yet earlier than now
        {5, 10000},   // never
        {0, 0},       // checked today
        {99, 29},     // an unknown range counts as a month
    };
    for (const Case& c : cases) {
        GeneralSettings general;
        general.updateRange = c.range;
        general.updateDate = static_cast<int32_t>(kNow - c.daysAgo * kDay);
        RecordingMessageBoxes boxes;
        boxes.answers = {true};
        RecordingTargetOpener opener;
        // False here means the schedule did not ask at all.
        EXPECT_FALSE(runScheduledUpdateCheckInWindow(general, kNow, boxes, opener)) << c.range;
        EXPECT_TRUE(boxes.asked.empty()) << c.range;
        EXPECT_EQ(general.updateDate, kNow - c.daysAgo * kDay) << c.range;
    }
}

TEST_F(UpdateSchedule, AnUnknownRangeIsDueAfterThirtyDays) {
    GeneralSettings general;
    // A negative range is unknown as well and counts as a month, so 31 days back is due while the
    // 29 days of the earlier case are not.
    general.updateRange = -3;
    general.updateDate = static_cast<int32_t>(kNow - 31 * kDay);
    RecordingMessageBoxes boxes;  // answers No
    RecordingTargetOpener opener;
    // Even with No as the answer the check counts as due and the date moves to now.
    EXPECT_TRUE(runScheduledUpdateCheckInWindow(general, kNow, boxes, opener));
    EXPECT_EQ(general.updateDate, kNow);
}

}  // namespace
}  // namespace pixalto
