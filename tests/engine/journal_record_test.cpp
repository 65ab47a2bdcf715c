// A journal record survives the trip through its JSON line, whatever the
// paths hold, and a line cut short is no record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/run/journal.h"

namespace pixalto {
namespace {

TEST(JournalRecord, EveryFieldComesBackFromItsLine) {
    const std::vector<std::string> paths = {
        "/data/a.pcx", "/data/with \"quotes\" and \\backslash\\.pcx", "/data/tab\tnew\nline\r.pcx",
        "/data/\x01\x1f control.pcx", "/data/caf\xC3\xA9 \xFF not utf-8.pcx", "",
    };
    for (const std::string& path : paths) {
        JournalRecord record;
        record.input = path;
        record.size = 123456789012;
        record.mtimeNs = 1765612800123456789;
        record.output = path + ".png";
        record.status = JournalStatus::Skipped;
        record.reason = "converted \"before\"";
        record.sha256 = std::string(64, 'a');
        record.width = 640;
        record.height = 480;
        record.depth = 24;
        record.millis = 17;
        const std::string line = journalLine(record);
        ASSERT_EQ(line.back(), '\n');
        EXPECT_EQ(line.find('\n'), line.size() - 1) << "one line: " << line;
        JournalRecord back;
        ASSERT_TRUE(parseJournalLine(line.substr(0, line.size() - 1), back)) << line;
        EXPECT_EQ(journalLine(back), line);
        EXPECT_EQ(back.input, path);
        EXPECT_EQ(back.mtimeNs, record.mtimeNs);
        EXPECT_EQ(back.status, JournalStatus::Skipped);
    }
}

TEST(JournalRecord, ALineCutShortOrForeignIsNoRecord) {
    JournalRecord record;
    record.input = "/data/a.pcx";
    record.status = JournalStatus::Converted;
    const std::string line = journalLine(record);
    JournalRecord back;
    for (size_t length = 0; length + 1 < line.size(); ++length)
        EXPECT_FALSE(parseJournalLine(line.substr(0, length), back)) << line.substr(0, length);
    for (const char* foreign : {R"({"input":"a","status":"done"})", R"({"input":"a","colour":"red"})",
                                R"({"input":"a","size":"12"})", R"({"input":"a"} trailing)"})
        EXPECT_FALSE(parseJournalLine(foreign, back)) << foreign;
}

}  // namespace
}  // namespace pixalto
