// The list file decoder: encodings with and without a byte-order mark, line
// endings, damaged text and the read boundary; and a list from an old Mac
// through the list import.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/inputs/input_file_list.h"
#include "engine/run/jobs.h"
#include "engine/inputs/list_file_reader.h"
#include "tests/engine/support/engine_fixture.h"

namespace pixalto::test {
namespace {

using Lines = std::vector<std::string>;

// Every line the reader gives for a file of these bytes.
Lines readLines(const std::string& bytes) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::tmpfile(), &std::fclose);
    EXPECT_TRUE(file);
    if (!file) return {};
    EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file.get()), bytes.size());
    std::rewind(file.get());
    ListFileReader reader(file.get());
    Lines lines;
    for (std::string line; reader.nextLine(line);) lines.push_back(line);
    return lines;
}

// The code units in bytes of the given order; the compiler's u"" and U""
// literals give the units, so the expected decoding does not come from
// the code under test.
template <typename Units>
std::string bytesOf(const Units& units, bool little, bool mark) {
    constexpr size_t size = sizeof(typename Units::value_type);
    std::string out;
    const auto put = [&](uint32_t v) {
        for (size_t k = 0; k < size; ++k) out += static_cast<char>(v >> (8 * (little ? k : size - 1 - k)));
    };
    if (mark) put(0xFEFF);
    for (const auto unit : units) put(static_cast<uint32_t>(unit));
    return out;
}
std::string le(const std::u16string& t, bool mark = false) { return bytesOf(t, true, mark); }
std::string be(const std::u16string& t, bool mark = false) { return bytesOf(t, false, mark); }
std::string le(const std::u32string& t, bool mark = false) { return bytesOf(t, true, mark); }
std::string be(const std::u32string& t, bool mark = false) { return bytesOf(t, false, mark); }

const std::string kBom8 = "\xEF\xBB\xBF";
const std::string kReplacement = "\xEF\xBF\xBD";  // U+FFFD
// "/p/été 📷.pcx": two-byte, and four-byte (a UTF-16 surrogate pair) letters.
const std::string kAccented = "/p/\xC3\xA9t\xC3\xA9 \xF0\x9F\x93\xB7.pcx";

struct Case {
    const char* name;
    std::string bytes;
    Lines lines;
};

TEST(ListFileReader, DecodesEveryEncodingAndLineEndingAndMarksDamagedText) {
    const std::string text8 = "/p/a.pcx\n" + kAccented + "\r\n  /p/b.pcx";
    const std::u16string text16 = u"/p/a.pcx\n/p/\u00E9t\u00E9 \U0001F4F7.pcx\r\n  /p/b.pcx";
    const std::u32string text32 = U"/p/a.pcx\n/p/\u00E9t\u00E9 \U0001F4F7.pcx\r\n  /p/b.pcx";
    const Lines three = {"/p/a.pcx", kAccented, "  /p/b.pcx"};
    const std::string longest(ListFileReader::kMaxLine, 'x');

    const Case cases[] = {
        {"UTF-8", text8, three},
        {"UTF-8 with mark", kBom8 + text8, three},
        {"UTF-16LE", le(text16), three},
        {"UTF-16LE with mark", le(text16, true), three},
        {"UTF-16BE", be(text16), three},
        {"UTF-16BE with mark", be(text16, true), three},
        {"UTF-32LE", le(text32), three},
        {"UTF-32LE with mark", le(text32, true), three},
        {"UTF-32BE", be(text32), three},
        {"UTF-32BE with mark", be(text32, true), three},
        {"empty file", "", {}},
        {"only a mark", kBom8, {}},
        {"only a UTF-16 mark", le(u"", true), {}},
        {"one letter", "a", {"a"}},
        {"lone carriage returns (an old Mac)", "/p/a.pcx\r/p/b.pcx\r", {"/p/a.pcx", "/p/b.pcx"}},
        {"every ending, and an empty line between LF and CR", "a\rb\r\nc\n\rd\n\ne", {"a", "b", "c", "", "d", "", "e"}},
        {"carriage returns in UTF-16BE", be(u"a\rb\r\nc", true), {"a", "b", "c"}},
        {"unpaired high surrogate", le(u"/p/a\xD83Dz\n", true), {"/p/a" + kReplacement + "z"}},
        {"unpaired low surrogate", be(u"/p/a\xDCF7z\n"), {"/p/a" + kReplacement + "z"}},
        {"high surrogate cut off by the end", le(u"/p/a.pcx\xD83D", true), {"/p/a.pcx" + kReplacement}},
        {"odd trailing byte", le(u"/p/a.pcx", true) + "A", {"/p/a.pcx" + kReplacement}},
        {"odd trailing byte after the last line", le(u"/p/a.pcx\n", true) + "A", {"/p/a.pcx", kReplacement}},
        {"code point above U+10FFFF", le(std::u32string(U"a") + char32_t(0x110000) + U"b"), {"a" + kReplacement + "b"}},
        {"overlong line dropped, the next kept", std::string(ListFileReader::kMaxLine + 1, 'x') + "\n/p/a.pcx",
         {"", "/p/a.pcx"}},
        {"overlong last line ended by CR", "/p/a.pcx\r" + std::string(3 * ListFileReader::kReadSize, 'y') + "\r",
         {"/p/a.pcx", ""}},
        {"longest line kept", longest + "\r\n" + longest, {longest, longest}},
    };
    for (const Case& c : cases) EXPECT_EQ(readLines(c.bytes), c.lines) << c.name;
}

TEST(ListFileReader, CharactersAndLineEndingsSplitAtTheReadBoundaryStayWhole) {
    // UTF-16LE: the mark, 32 lines of 1000 units and 766 more, so the
    // surrogate pair's high half ends one read and its low half starts the next.
    std::u16string text;
    Lines lines;
    for (int i = 0; i < 32; ++i) {
        text += std::u16string(999, u'p') + u'\n';
        lines.push_back(std::string(999, 'p'));
    }
    text += std::u16string(766, u'q') + u"\U0001F4F7.pcx\n";
    lines.push_back(std::string(766, 'q') + "\xF0\x9F\x93\xB7.pcx");
    const std::string utf16 = le(text, true);
    ASSERT_EQ(utf16.find("\x3D\xD8\xF7\xDC"), ListFileReader::kReadSize - 2);
    EXPECT_EQ(readLines(utf16), lines);

    // UTF-8: a carriage return ends one read and its line feed starts the
    // next; they end one line, not two.
    std::string utf8;
    Lines lines8;
    while (utf8.size() + 1000 < ListFileReader::kReadSize) {
        utf8 += std::string(999, 'r') + "\n";
        lines8.push_back(std::string(999, 'r'));
    }
    const size_t rest = ListFileReader::kReadSize - 1 - utf8.size();
    utf8 += std::string(rest, 's') + "\r\n/p/last.pcx";
    lines8.push_back(std::string(rest, 's'));
    lines8.push_back("/p/last.pcx");
    ASSERT_EQ(utf8.find('\r'), ListFileReader::kReadSize - 1);
    EXPECT_EQ(readLines(utf8), lines8);
}

class ListImport : public EngineTest {};

TEST_F(ListImport, AListWrittenOnAnOldMacAddsEveryFile) {
    const std::string a = writeInput("a.pcx", "not empty"), b = writeInput("sub/b.pcx", "not empty");
    const std::string list = (dir_.path() / "mac.txt").string();
    writeFile(list, a + "\r" + inputFolder_ + "missing.pcx\r" + b + "\r");
    InputIntake intake{inputs_, {}, {}};
    JobControl control;
    runJobAndWait(control, [&](JobControl& own) { importListFile(own, intake, list); });
    EXPECT_EQ(control.snapshot().resultCount, 2);
    std::vector<std::string> added;
    for (const InputFileEntry* e : inputs_.entries()) added.push_back(e->path);
    EXPECT_EQ(added, (std::vector<std::string>{a, b}));
}

}  // namespace
}  // namespace pixalto::test
