/*
 * Tests the update check against LocalHttpServer, reached through the address held in the
 * kUpdateUrlVariable environment variable. checkForUpdate fetches the reply, takes the version
 * text from its body and turns it into a number and a verdict. It then shows one box or asks one
 * question through the recording doubles. Other tests check the parts on their own: address
 * splitting, the default address, body extraction, fetch time limits and buffer size, the interval
 * table, and the scheduled check that asks first and stores the date.
 */
#include "services/update_check.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "config/language_table.h"
#include "tests/services/local_http_server.h"
#include "tests/support/recording_doubles.h"

namespace pixalto {
namespace {

using std::chrono::milliseconds;
using test::LocalHttpServer;
using test::ServerManner;

// The header ends with an empty line, so whatever a case appends to it is the body.
const std::string kHeader = "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n";

// Points the update check at a local server for one test.
class UpdateCheck : public ::testing::Test {
protected:
    // The recording boxes take titles and texts from the language table, so it must be loaded
    // before any box is recorded.
    void SetUp() override { loadLanguage(); }
    // Without this, a later test in the same program would still reach a server that no longer
    // exists instead of the default address.
    void TearDown() override { unsetenv(kUpdateUrlVariable); }
    static void useUrl(const std::string& url) { setenv(kUpdateUrlVariable, url.c_str(), 1); }

    // With no answers queued, every question these boxes are asked is answered No.
    RecordingMessageBoxes boxes;
    RecordingTargetOpener opener;
};

TEST_F(UpdateCheck, TheBodyDecidesWhichBoxIsShown) {
    const RecordingMessageBoxes::Shown noUpdate{
        BoxIcon::Information, "No Update", "There is no update of Pixalto yet. You're using the most recent version."};
    const RecordingMessageBoxes::Shown problem{BoxIcon::Error, languageText("Msg", "Error"),
                                                "Internet connection problems!"};
    // Each reply goes through body extraction, number reading and judgeVersion. For example, the
    // zero-byte case reads only "2", which is not above 290, so it gives NoUpdate. A body with no
    // leading digits, or no body at all, reads as 0, which judgeVersion treats as a connection
    // problem.
    const struct {
        std::string reply;
        UpdateVerdict verdict;
    } cases[] = {
        {kHeader + "291", UpdateVerdict::NewVersion},
        {kHeader + " 2910", UpdateVerdict::NewVersion},
        {kHeader + "291\r\n\r\nmore", UpdateVerdict::NewVersion},
        {"HTTP/1.0 404 Not Found\r\n\r\n300", UpdateVerdict::NewVersion},  // the status is not looked at
        {kHeader + "290", UpdateVerdict::NoUpdate},
        {kHeader + "150", UpdateVerdict::NoUpdate},
        {kHeader + "2" + std::string(1, '\0') + "91", UpdateVerdict::NoUpdate},  // text ends at a zero byte
        {kHeader + "abc", UpdateVerdict::ConnectionProblem},
        {kHeader + "-291", UpdateVerdict::ConnectionProblem},
        {kHeader, UpdateVerdict::ConnectionProblem},
        {"291", UpdateVerdict::ConnectionProblem},  // no header end, no body
    };
    // Each case gets its own server and its own fresh boxes, so the counts checked below start at
    // zero. The opener is shared across all cases.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        // The server must exist before useUrl, because its address holds the port the listener was
        // given.
        LocalHttpServer server(ServerManner::Answer, c.reply);
        useUrl(server.url());
        RecordingMessageBoxes shown;
        EXPECT_EQ(checkForUpdate(shown, opener), c.verdict);
        switch (c.verdict) {
            case UpdateVerdict::NewVersion:
                // The recording ask also adds the question to shown, so the question box accounts
                // for the single shown entry.
                ASSERT_EQ(shown.asked.size(), 1u);
                EXPECT_EQ(shown.asked[0], Question::DownloadUpdate);
                ASSERT_EQ(shown.shown.size(), 1u);
                break;
            case UpdateVerdict::NoUpdate:
                EXPECT_TRUE(shown.asked.empty());
                ASSERT_EQ(shown.shown.size(), 1u);
                EXPECT_EQ(shown.shown[0], noUpdate);
                break;
            case UpdateVerdict::ConnectionProblem:
                EXPECT_TRUE(shown.asked.empty());
                ASSERT_EQ(shown.shown.size(), 1u);
                EXPECT_EQ(shown.shown[0], problem);
                break;
        }
    }
    // No answers were queued, so no question led the check to open a target.
    EXPECT_TRUE(opener.opened.empty());  // every question was answered No
}

TEST_F(UpdateCheck, YesToTheNewVersionOpensTheHomepage) {
    LocalHttpServer server(ServerManner::Answer, kHeader + "300");
    useUrl(server.url());
    // The one queued Yes is taken by the download question, and checkForUpdate then passes the
    // homepage address to the opener.
    boxes.answers = {true};
    EXPECT_EQ(checkForUpdate(boxes, opener), UpdateVerdict::NewVersion);
    EXPECT_EQ(opener.opened, std::vector<std::string>{"https://www.corvane.example/pixalto/"});
    // The first shown entry is the question box itself, recorded by ask with the question's text.
    EXPECT_EQ(boxes.shown.at(0).text, "A new version of Pixalto is available! Are you ready to download it right now?");
}

// The server stops reading at the first empty line, and checkForUpdate has already returned, so
// the recorded request is complete. The Host line carries no port, even though the server listens
// on a chosen one.
TEST_F(UpdateCheck, TheRequestIsSentByteForByte) {
    LocalHttpServer server(ServerManner::Answer, kHeader + "290");
    useUrl(server.url());
    checkForUpdate(boxes, opener);
    EXPECT_EQ(server.request(),
              "GET /files/pixalto.dat HTTP/1.0\r\n"
              "Host: 127.0.0.1\r\n"
              "Accept: */*\r\n"
              "User-Agent: Pixalto 2.9\r\n"
              "Connection: close\r\n"
              "\r\n");
}

// The refusing port is bound but not listening, so the connection attempt fails at once instead of
// running into a timeout.
TEST_F(UpdateCheck, NoServerMeansTheErrorBoxAtOnce) {
    const test::RefusingPort refusing;
    useUrl(refusing.url());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(checkForUpdate(boxes, opener), UpdateVerdict::ConnectionProblem);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));  // no 10-second wait
    EXPECT_EQ(boxes.shown.at(0).text, "Internet connection problems!");

    // splitHttpAddress rejects all three addresses (see the address cases below), so each check
    // ends with the error verdict.
    for (const char* url : {"", "http://:80/x", "http://127.0.0.1:0/x"}) {
        RecordingMessageBoxes shown;
        useUrl(url);
        EXPECT_EQ(checkForUpdate(shown, opener), UpdateVerdict::ConnectionProblem) << url;
    }
}

TEST_F(UpdateCheck, AwkwardServersEndWithinTheBounds) {
    // Both limits of FetchLimits are shortened so that the servers that never finish are given up
    // on well within the three-second bound.
    const FetchLimits quick{milliseconds(20), milliseconds(300)};
    // A server that never answers, and one that never stops answering one
    // byte at a time: the client gives up after its data waits.
    for (ServerManner manner : {ServerManner::Silent, ServerManner::TrickleForever}) {
        // When this object goes at the end of each loop pass, its stop pipe ends the server's wait
        // if the client's close has not already done so.
        LocalHttpServer server(manner);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(fetchVersionText(server.url(), "t", quick), "");
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    }
    {
        LocalHttpServer closing(ServerManner::CloseAtOnce);
        const auto start = std::chrono::steady_clock::now();
        // The default limits are used here, and the five-second bound still holds because the
        // closed connection ends the read at once.
        EXPECT_EQ(fetchVersionText(closing.url(), "t"), "");
        // Nothing can arrive on a closed connection: no waiting for it.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    }
    {
        // The reply arrives four bytes at a time, so the client must gather many reads before it
        // finds the body. The spaces around "291" are trimmed.
        LocalHttpServer trickle(ServerManner::Trickle, kHeader + "  291  \r\n\r\n");
        EXPECT_EQ(fetchVersionText(trickle.url(), "t"), "291");
    }
    {
        // More than the buffer holds: the first 2048 bytes count.
        LocalHttpServer huge(ServerManner::Answer, kHeader + "292" + std::string(100000, 'x'));
        // At most three characters of the body are kept, so the trailing x's do not change the
        // text.
        EXPECT_EQ(fetchVersionText(huge.url(), "t"), "292");
    }
    {
        // A body that starts beyond the first 2048 bytes is never seen.
        const std::string longHeader = "HTTP/1.0 200 OK\r\nX-Pad: " + std::string(kUpdateReplyBytes, 'p') + "\r\n\r\n";
        LocalHttpServer huge(ServerManner::Answer, longHeader + "293");
        EXPECT_EQ(fetchVersionText(huge.url(), "t"), "");
    }
}

TEST(UpdateAddress, SplitsHostPathAndPort) {
    // The cases show the rules of splitHttpAddress. A missing or empty port gives 80, and https
    // also gives 80. User information and a doubled leading slash are dropped, and a missing path
    // becomes "/". An empty host, a port of 0 or above 65535, a non-digit port, or a path with a
    // space or line break gives nullopt, since such a path would break the request line.
    const struct {
        const char* url;
        std::optional<HttpAddress> address;
    } cases[] = {
        {"http://www.corvane.example/files/pixalto.dat", HttpAddress{"www.corvane.example", "/files/pixalto.dat", 80}},
        {"https://www.corvane.example/files/pixalto.dat", HttpAddress{"www.corvane.example", "/files/pixalto.dat", 80}},
        {"http://127.0.0.1:8080/a/b?c=1", HttpAddress{"127.0.0.1", "/a/b?c=1", 8080}},
        {"host.example", HttpAddress{"host.example", "/", 80}},
        {"http://host.example:/x", HttpAddress{"host.example", "/x", 80}},
        {"http://user@host.example:81", HttpAddress{"host.example", "/", 81}},
        {"http://host.example//x", HttpAddress{"host.example", "/x", 80}},
        {"", std::nullopt},
        {"http:///x", std::nullopt},
        {"http://host.example:65536/x", std::nullopt},
        {"http://host.example:0/x", std::nullopt},
        {"http://host.example:8o/x", std::nullopt},
        {"http://host.example/a b", std::nullopt},
        {"http://host.example/a\r\nX: y", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(splitHttpAddress(c.url), c.address) << c.url;
}

TEST(UpdateAddress, TheDataFileAddressCanBeReplaced) {
    unsetenv(kUpdateUrlVariable);
    // With the variable unset, the default data-file address is returned.
    EXPECT_EQ(updateDataUrl(), "http://www.corvane.example/files/pixalto.dat");
    setenv(kUpdateUrlVariable, "http://127.0.0.1:1/x", 1);
    // Any value that is set replaces the address as it stands.
    EXPECT_EQ(updateDataUrl(), "http://127.0.0.1:1/x");
    // The variable is cleared so that tests after this one see the default address again.
    unsetenv(kUpdateUrlVariable);
}

TEST(UpdateReply, TheBodyLiesBetweenTheFirstTwoEmptyLines) {
    // The body starts after the first empty line and ends at the next one. A leading space is
    // skipped but a tab is not, and at most three characters are kept: " 2910" gives "291" and
    // "\t291" gives "\t29". An empty body gives "".
    const struct {
        const char* reply;
        const char* text;
    } cases[] = {
        {"H\r\n\r\n 2910", "291"},     {"H\r\n\r\n291\r\n\r\n999", "291"}, {"H\r\n\r\n  12  \r\n\r\n", "12"},
        {"H\r\n\r\n\r\n\r\n291", ""}, {"H\r\n291", ""},                    {"\r\n\r\n1", "1"},
        {"H\r\n\r\n\t291", "\t29"},
    };
    for (const auto& c : cases) EXPECT_EQ(versionTextOfReply(c.reply), c.text) << c.reply;
    // versionNumberOf reads only the leading digits: "29x" gives 29, and text that starts with
    // anything else, or is empty, gives 0.
    EXPECT_EQ(versionNumberOf("291"), 291);
    EXPECT_EQ(versionNumberOf("29x"), 29);
    EXPECT_EQ(versionNumberOf("x29"), 0);
    EXPECT_EQ(versionNumberOf(""), 0);
}

// Whatever the schedule decides, no check ever reaches the real server.
class ScheduledCheck : public UpdateCheck {
protected:
    // Any check that gets as far as the network meets the refusing port and fails fast.
    void SetUp() override {
        UpdateCheck::SetUp();
        // The refusing member is built before SetUp runs, so its port is already bound when the
        // address is set.
        useUrl(refusing.url());
    }
    const test::RefusingPort refusing;
    // The scheduled check with the plain check behind a Yes.
    bool runScheduledUpdateCheck(GeneralSettings& general, int64_t now) {
        // The scheduled check is given a callback that runs the plain check with the same boxes
        // and opener. The callback is meant for a Yes; YesRunsTheCheck shows its second box
        // appearing.
        return pixalto::runScheduledUpdateCheck(general, now, boxes, [this] { checkForUpdate(boxes, opener); });
    }
    // Times are in seconds, and kDay is one day of them.
    static constexpr int64_t kNow = 1800000000;
    static constexpr int64_t kDay = 86400;
};

// Range 1 means seven days. Six days since the last check is not due: the function returns false,
// asks nothing and leaves the date alone. At eight days it asks, and it returns true and stores
// now even though the answer is No.
TEST_F(ScheduledCheck, AsksOnlyWhenTheIntervalHasPassed) {
    GeneralSettings general;
    general.updateRange = 1;  // every week
    general.updateDate = static_cast<int32_t>(kNow - 6 * kDay);
    EXPECT_FALSE(runScheduledUpdateCheck(general, kNow));
    EXPECT_TRUE(boxes.asked.empty());
    EXPECT_EQ(general.updateDate, kNow - 6 * kDay);

    general.updateDate = static_cast<int32_t>(kNow - 8 * kDay);
    EXPECT_TRUE(runScheduledUpdateCheck(general, kNow));  // answered No
    EXPECT_EQ(boxes.asked, std::vector<Question>{Question::CheckForUpdates});
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(general.updateDate, kNow);

    general.updateRange = 5;  // never
    general.updateDate = 0;
    EXPECT_FALSE(runScheduledUpdateCheck(general, kNow));
    EXPECT_EQ(general.updateDate, 0);

    general.updateRange = 1;
    // The stored date is a 32-bit value, and a date after now is never due.
    general.updateDate = INT32_MAX;  // far in the future: never due, no overflow
    EXPECT_FALSE(runScheduledUpdateCheck(general, kNow));
    // The count is still one, from the question asked above.
    EXPECT_EQ(boxes.asked.size(), 1u);
}

TEST_F(ScheduledCheck, YesRunsTheCheck) {
    LocalHttpServer server(ServerManner::Answer, kHeader + "290");
    useUrl(server.url());
    GeneralSettings general;
    general.updateRange = 0;  // every day
    // One day and one second ago is past the one-day interval, so the check is due.
    general.updateDate = static_cast<int32_t>(kNow - kDay - 1);
    boxes.answers = {true};
    EXPECT_TRUE(runScheduledUpdateCheck(general, kNow));
    // The first box is the scheduled question, and the second comes from the check that the Yes
    // ran against the server's "290".
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].title, "No Update");
    EXPECT_EQ(general.updateDate, kNow);
}

TEST(UpdateInterval, FollowsTheRangeTable) {
    const struct {
        int range;
        std::optional<int> days;
    } cases[] = {{0, 1}, {1, 7}, {2, 30}, {3, 90}, {4, 180}, {5, std::nullopt}, {6, 30}, {-1, 30}, {127, 30}};
    for (const auto& c : cases) EXPECT_EQ(updateIntervalDays(c.range), c.days) << c.range;
    // A version of 0 means nothing readable arrived. 290 and below mean no update, and 291 and
    // above count as new, as the replies of 291 and 300 showed earlier.
    EXPECT_EQ(judgeVersion(0), UpdateVerdict::ConnectionProblem);
    EXPECT_EQ(judgeVersion(290), UpdateVerdict::NoUpdate);
    EXPECT_EQ(judgeVersion(291), UpdateVerdict::NewVersion);
}

}  // namespace
}  // namespace pixalto
