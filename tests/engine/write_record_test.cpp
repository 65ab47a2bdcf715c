// The record of a file's writes tells a file that holds them from one with
// any byte changed, for writers that write in order, rewrite a header, or
// place a directory ahead of the data that reaches it later.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/output/write_record.h"
#include "tests/support/test_support.h"

namespace pixalto {
namespace {

struct Write {
    off64_t at;
    size_t size;
};

// Writes each stretch (of distinct bytes) at its place in the file at path,
// noting it in the record first as the output stream does.
void writeAll(const std::string& path, const std::vector<Write>& writes, WriteRecord& record) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    unsigned char next = 1;
    for (const Write& w : writes) {
        std::string bytes(w.size, '\0');
        for (char& c : bytes) c = static_cast<char>(next += 37);
        record.wrote(fd, w.at, bytes.data(), bytes.size());
        ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), w.at), static_cast<ssize_t>(bytes.size()));
    }
    ::close(fd);
}

TEST(WriteRecord, EveryChangedByteIsFoundWhateverTheOrderOfWriting) {
    const struct {
        const char* what;
        std::vector<Write> writes;
    } cases[] = {
        {"in order", {{0, 10}, {10, 25}}},
        {"a header rewritten", {{0, 20}, {4, 4}, {0, 2}}},
        {"a directory ahead, reached later", {{0, 8}, {30, 10}, {8, 22}, {4, 4}}},
        {"parts ahead that meet", {{0, 5}, {20, 10}, {15, 10}, {5, 10}}},
        {"data over part of a directory ahead", {{0, 5}, {10, 10}, {5, 10}}},
        {"a rewrite running past the end", {{0, 10}, {8, 6}}},
    };
    test::TempDir dir;
    const std::string path = (dir.path() / "file").string();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteRecord record;
        writeAll(path, c.writes, record);
        ASSERT_TRUE(record.complete());
        EXPECT_EQ(record.differenceIn(path), "");
        std::string bytes = test::readFile(path);
        for (size_t i = 0; i < bytes.size(); ++i) {
            bytes[i] ^= 0x20;
            test::writeFile(path, bytes);
            EXPECT_NE(record.differenceIn(path), "") << "byte " << i;
            bytes[i] ^= 0x20;
        }
        test::writeFile(path, bytes + "x");
        EXPECT_NE(record.differenceIn(path), "");
        test::writeFile(path, bytes.substr(0, bytes.size() - 1));
        EXPECT_NE(record.differenceIn(path), "");
    }
}

TEST(WriteRecord, AFileItCannotFollowIsLeftToTheDecoder) {
    test::TempDir dir;
    const std::string path = (dir.path() / "file").string();
    WriteRecord hole;  // a part ahead that the file never reaches
    writeAll(path, {{0, 5}, {10, 5}}, hole);
    EXPECT_EQ(hole.differenceIn(path), "");
    WriteRecord byName;  // nothing written through the stream
    test::writeFile(path, "filled by name");
    EXPECT_FALSE(byName.complete());
    EXPECT_EQ(byName.differenceIn(path), "");
}

}  // namespace
}  // namespace pixalto
