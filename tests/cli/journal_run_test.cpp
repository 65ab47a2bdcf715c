// The journal of a run: whole JSON Lines records whose checksums match the
// outputs, a list of the failed inputs that -i takes, and a run killed
// outright that, started again with its journal, converts only what was
// missing.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/run/journal.h"
#include "tests/support/run_outputs.h"
#include "tests/support/shard_batch.h"
#include "tests/support/test_support.h"

namespace pixalto {
namespace {

namespace fs = std::filesystem;
using test::RunOptions;
using test::RunResult;
using test::runPixalto;

// The records of a journal file; every line must be one whole record.
std::vector<JournalRecord> recordsOf(const fs::path& journal) {
    const std::string text = test::readFile(journal);
    EXPECT_TRUE(text.empty() || text.back() == '\n') << "the last record is torn";
    size_t unread = 0;
    std::vector<JournalRecord> records = journalRecords(journal.string(), &unread);
    EXPECT_EQ(unread, 0u) << text;
    return records;
}

// Runs a shell command line; its exit status.
int shell(const std::string& command) { return std::system(command.c_str()); }

TEST(JournalRun, RecordsMatchTheOutputsAndListTheFailedInputs) {
    test::TempDir dir;
    test::writeShardBatch(dir / "in", 12);
    test::writeFile(dir / "in" / "bad.pcx", "not a picture");
    fs::create_directory(dir / "out");
    const fs::path journal = dir / "run.jsonl";
    const RunResult r = runPixalto({"-i", (dir / "in").string(), "-o", (dir / "out").string(), "-c", "png", "-q",
                                    "--journal=" + journal.string()});
    EXPECT_EQ(r.exitCode, 65) << r.out << r.err;

    const std::vector<JournalRecord> records = recordsOf(journal);
    ASSERT_EQ(records.size(), 13u);
    std::set<std::string> outputs;
    for (const JournalRecord& record : records) {
        EXPECT_EQ(record.size, static_cast<int64_t>(fs::file_size(record.input))) << record.input;
        if (record.input == (dir / "in" / "bad.pcx").string()) {
            EXPECT_EQ(record.status, JournalStatus::Failed);
            EXPECT_EQ(record.reason, "not a PCX picture");
            EXPECT_EQ(record.sha256, "");
            continue;
        }
        EXPECT_EQ(record.status, JournalStatus::Converted) << record.input << ": " << record.reason;
        EXPECT_EQ(record.sha256, test::sha256sumOf(record.output)) << record.output;
        EXPECT_GE(record.width, 6) << record.input;
        EXPECT_GE(record.height, 4) << record.input;
        EXPECT_GT(record.depth, 0) << record.input;
        outputs.insert(record.output);
    }
    EXPECT_EQ(outputs.size(), 12u) << "each converted input names its own output";
    if (shell("command -v jq >/dev/null") != 0) GTEST_SKIP() << "jq is not installed";
    // Every line is JSON to another reader too, and the documented line
    // gives the failed inputs as a list file.
    EXPECT_EQ(shell("jq -e . '" + journal.string() + "' >/dev/null"), 0);
    const fs::path failed = dir / "failed.txt";
    ASSERT_EQ(shell("jq -rs 'group_by(.input) | map(last) | .[] | select(.status == \"failed\") | .input' '" +
                    journal.string() + "' > '" + failed.string() + "'"),
              0);
    EXPECT_EQ(test::readFile(failed), (dir / "in" / "bad.pcx").string() + "\n");
    test::makePcx(dir / "in" / "bad.pcx", "navy");  // mended
    const RunResult again = runPixalto({"-i", failed.string(), "-o", (dir / "again").string(), "-c", "png", "-q",
                                        "--exit-status=sysexits", "--no-subfolders"},
                                       {});
    EXPECT_EQ(again.exitCode, 73) << "the output folder must exist: " << again.out;
    fs::create_directory(dir / "again");
    const RunResult listed = runPixalto({"-i", failed.string(), "-o", (dir / "again").string(), "-c", "png", "-q",
                                         "--exit-status=sysexits", "--no-subfolders"});
    EXPECT_EQ(listed.exitCode, 0) << listed.out << listed.err;
    EXPECT_EQ(test::fileNamesIn(dir / "again"), std::vector<std::string>{"bad.png"});
}

TEST(JournalRun, AKilledRunResumedWithItsJournalConvertsOnlyWhatWasMissing) {
    test::TempDir dir;
    constexpr int kPictures = 10;
    test::writeNoisePictures(dir / "in", kPictures);
    const std::vector<std::string> base = {"-i", (dir / "in").string(), "-c", "png", "-q", "--png-compression=best"};
    const auto run = [&](const std::string& out, std::vector<std::string> more, const RunOptions& opts = {}) {
        fs::create_directories(dir / out);
        std::vector<std::string> args = base;
        args.insert(args.end(), {"-o", (dir / out).string()});
        args.insert(args.end(), more.begin(), more.end());
        return runPixalto(args, opts);
    };
    ASSERT_EQ(run("whole", {}).exitCode, 0);

    const fs::path journal = dir / "shard.jsonl";
    const std::string journalOption = "--journal=" + journal.string();
    RunOptions killing;
    killing.env["PIXALTO_THREADS"] = "1";
    killing.whileRunning = [&](int pid) {
        // Killed outright once three records are in.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            const std::string text = fs::exists(journal) ? test::readFile(journal) : std::string();
            if (std::count(text.begin(), text.end(), '\n') >= 3) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ::kill(pid, SIGKILL);
    };
    const RunResult killed = run("resumed", {journalOption, "--shard=0/1"}, killing);
    ASSERT_EQ(killed.signal, SIGKILL);
    const std::vector<JournalRecord> before = recordsOf(journal);
    ASSERT_GE(before.size(), 3u);
    ASSERT_LT(before.size(), static_cast<size_t>(kPictures)) << "the run ended before it was killed";
    for (const JournalRecord& record : before) EXPECT_EQ(record.status, JournalStatus::Converted);

    const RunResult resumed = run("resumed", {journalOption, "--shard=0/1"});
    EXPECT_EQ(resumed.exitCode, 0) << resumed.out << resumed.err;
    const std::vector<JournalRecord> after = recordsOf(journal);
    ASSERT_EQ(after.size(), before.size() + kPictures);
    std::map<std::string, int> converted, skipped;
    for (size_t i = 0; i < after.size(); ++i) {
        if (after[i].status == JournalStatus::Converted) ++converted[after[i].input];
        if (after[i].status == JournalStatus::Skipped) ++skipped[after[i].input];
        EXPECT_NE(after[i].status, JournalStatus::Failed) << after[i].input << ": " << after[i].reason;
    }
    EXPECT_EQ(skipped.size(), before.size()) << "what the killed run recorded is skipped";
    EXPECT_EQ(converted.size(), static_cast<size_t>(kPictures));
    for (const auto& [input, times] : converted) EXPECT_EQ(times, 1) << input << " converted more than once";
    EXPECT_EQ(test::filesBelow(dir / "resumed"), test::filesBelow(dir / "whole"));

    // A changed output is converted again.
    test::writeFile(dir / "resumed" / "p01.png", "changed");
    const RunResult third = run("resumed", {journalOption, "--shard=0/1"});
    EXPECT_EQ(third.exitCode, 0);
    const std::vector<JournalRecord> last = recordsOf(journal);
    ASSERT_EQ(last.size(), after.size() + kPictures);
    for (size_t i = after.size(); i < last.size(); ++i)
        EXPECT_EQ(last[i].status, last[i].input.ends_with("p01.pcx") ? JournalStatus::Converted : JournalStatus::Skipped)
            << last[i].input;
    EXPECT_EQ(test::filesBelow(dir / "resumed"), test::filesBelow(dir / "whole"));
}

}  // namespace
}  // namespace pixalto
