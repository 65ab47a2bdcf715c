// A journal record survives the trip through its JSON line, whatever the
// paths hold, and a line cut short is no record. Its output identifier is
// the one of the variant the file holds; its source facts are those the
// conversion read.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/formats/output_format.h"
#include "engine/run/journal.h"
#include "tests/engine/support/engine_fixture.h"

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

// The PRONOM identifier of a file by PRONOM-style signatures of its own
// bytes, tried in order; "" when none fits.
std::string identify(const std::string& file) {
    const auto at = [&file](size_t offset, std::string_view bytes) {
        return file.size() >= offset + bytes.size() && std::string_view(file).substr(offset, bytes.size()) == bytes;
    };
    const auto byteAt = [&file](size_t offset) -> uint32_t {
        return offset < file.size() ? static_cast<uint8_t>(file[offset]) : 0xffffu;
    };
    const auto u32At = [&](size_t offset) {
        return byteAt(offset) | byteAt(offset + 1) << 8 | byteAt(offset + 2) << 16 | byteAt(offset + 3) << 24;
    };
    const bool jfif = at(0, "\xff\xd8\xff\xe0") && at(6, std::string_view("JFIF\0\x01", 6));
    const bool bmp = at(0, "BM");
    const bool tgaFooter = file.size() >= 18 && at(file.size() - 18, std::string_view("TRUEVISION-XFILE.\0", 18));
    const bool tgaHeader = byteAt(1) <= 1 && byteAt(2) < 12 && ((1 << byteAt(2)) & 0b111000001110) != 0;
    const std::vector<std::pair<const char*, bool>> signatures = {
        {"fmt/3", at(0, "GIF87a")},
        {"fmt/4", at(0, "GIF89a")},
        {"fmt/42", jfif && byteAt(12) == 0},
        {"fmt/43", jfif && byteAt(12) == 1},
        {"fmt/44", jfif && byteAt(12) == 2},
        {"fmt/13", at(0, "\x89PNG\r\n\x1a\n") && at(12, "IHDR")},
        {"fmt/353", at(0, std::string_view("II*\0", 4)) || at(0, std::string_view("MM\0*", 4))},
        {"fmt/90", byteAt(0) == 10 && byteAt(1) == 5},
        {"fmt/116", bmp && u32At(14) == 40 && u32At(30) <= 2},
        {"fmt/117", bmp && u32At(14) == 40 && u32At(30) == 3},
        {"fmt/118", bmp && u32At(14) == 108},
        {"fmt/119", bmp && u32At(14) == 124},
        {"x-fmt/392", at(0, std::string_view("\0\0\0\x0cjP  \r\n\x87\n", 12)) && at(16, "ftypjp2 ")},
        {"fmt/590", at(0, "II\xbc\x01")},
        {"fmt/566", at(0, "RIFF") && at(8, "WEBPVP8 ")},
        {"fmt/567", at(0, "RIFF") && at(8, "WEBPVP8L")},
        {"fmt/1001", at(0, "v/1\x01")},
        {"fmt/591", at(0, "#?RADIANCE")},
        {"x-fmt/418", at(0, std::string_view("\0\0\x01\0", 4))},
        {"fmt/409", at(0, "P4")},
        {"fmt/406", at(0, "P5")},
        {"fmt/408", at(0, "P6")},
        {"fmt/402", tgaHeader && tgaFooter},
        {"x-fmt/367", tgaHeader && !tgaFooter},
    };
    for (const auto& [id, fits] : signatures)
        if (fits) return id;
    return "";
}

class JournalOfConversion : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        input_ = writeInput("grid.pcx", test::encodePcx(test::pictureOfDepth(24, 13, 7)));
    }
    std::string input_;
};

// Every format once at its automatic depth, and the formats whose variant
// follows the depth or the settings at each variant.
TEST_F(JournalOfConversion, TheOutputIdentifierIsTheOneOfTheBytesWritten) {
    struct Case {
        std::string extension;
        int depth;
        std::function<void(ConversionSettings&)> set;
    };
    std::vector<Case> cases;
    for (const OutputFormatDescriptor* f : outputFormats()) cases.push_back({f->extension, 0, {}});
    for (const int depth : {1, 4, 8, 16, 24, 32}) cases.push_back({"bmp", depth, {}});
    cases.push_back({"bmp", 8, [](ConversionSettings& s) { s.bmpCompression = 1; }});
    cases.push_back({"webp", 24, [](ConversionSettings& s) { s.webpQuality = 75; }});
    cases.push_back({"tga", 24, [](ConversionSettings& s) { s.tgaCompression = 1; }});
    request_.journalPath = (dir_ / "journal.jsonl").string();  // a run that records its outputs
    size_t identified = 0;
    for (const Case& c : cases) {
        settings_ = ConversionSettings();
        applyDefaults(settings_, true);
        if (c.set) c.set(settings_);
        chooseFormat(c.extension, c.depth);
        const std::string label = c.extension + " " + std::to_string(c.depth);
        ASSERT_TRUE(convert(input_)) << label << ": " << outcome_.reason;
        const JournalRecord record = RunJournal::recordOf({input_, ""}, outcome_);
        const std::string id = identify(test::readFile(outcome_.outputPath));
        EXPECT_EQ(record.outputPronom, id) << label;
        if (!id.empty()) ++identified;
    }
    EXPECT_GE(identified, cases.size() - 7) << "only seven formats have no identifier";
}

// The record's source facts are the header the conversion read, even when
// the file changes afterwards or its picture data is cut short.
TEST_F(JournalOfConversion, SourceFactsAreThoseTheConversionRead) {
    test::PcxPicture picture = test::pictureOfDepth(8, 6, 4);
    picture.version = 3;
    const std::string input = writeInput("v3.pcx", test::encodePcx(picture));
    chooseFormat("png");
    ASSERT_TRUE(convert(input)) << outcome_.reason;
    test::writeFile(input, test::encodePcx(test::pictureOfDepth(24, 9, 5)));
    JournalRecord record = RunJournal::recordOf({input, ""}, outcome_);
    EXPECT_EQ(record.sourcePronom, "fmt/88");
    EXPECT_EQ(record.sourceWidth, 6);
    EXPECT_EQ(record.sourceHeight, 4);
    EXPECT_EQ(record.sourceDepth, 8);
    EXPECT_EQ(record.sourcePalette, 256);

    const std::string bytes = test::encodePcx(test::pictureOfDepth(4, 40, 30));
    const std::string cut = writeInput("cut.pcx", bytes.substr(0, 140));
    ASSERT_FALSE(convert(cut));
    EXPECT_EQ(outcome_.reason, "truncated");
    record = RunJournal::recordOf({cut, ""}, outcome_);
    EXPECT_EQ(record.sourcePronom, "fmt/90");
    EXPECT_EQ(record.sourceWidth, 40);
    EXPECT_EQ(record.sourceHeight, 30);
    EXPECT_EQ(record.sourceDepth, 4);
    EXPECT_EQ(record.sourcePalette, 16);

    const std::string text = writeInput("text.pcx", "not a picture");
    ASSERT_FALSE(convert(text));
    record = RunJournal::recordOf({text, ""}, outcome_);
    EXPECT_EQ(record.sourcePronom, "");
    EXPECT_EQ(record.sourceWidth, 0);
}

}  // namespace
}  // namespace pixalto
