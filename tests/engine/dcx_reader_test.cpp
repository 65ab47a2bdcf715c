// DCX files: the page table and each page loaded as the PCX picture it holds,
// with tables that point nowhere useful.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/pcx/dcx_reader.h"
#include "tests/engine/pcx_pixels.h"
#include "tests/engine/pcx_samples.h"

namespace pixalto {
namespace {

std::string le32(uint32_t v) {
    return {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
}

// The magic number, the offsets as given, then the bytes.
std::string dcxFile(const std::vector<uint32_t>& offsets, const std::string& body) {
    std::string file = le32(kDcxMagic);
    for (const uint32_t o : offsets) file += le32(o);
    return file + body;
}

// Three pictures of other kinds.
const std::vector<std::string>& pages() {
    static const std::vector<std::string> p = {test::encodePcx(test::patternPicture(13, 7, 8, 3)),
                                               test::encodePcx(test::patternPicture(9, 5, 1, 1)),
                                               test::encodePcx(test::patternPicture(20, 3, 8, 1))};
    return p;
}

// The pages one after the other behind a table of `slots` entries (the last
// one the ending zero).
std::string threePages(size_t slots = 4) {
    const uint32_t first = static_cast<uint32_t>(4 + 4 * slots);
    std::vector<uint32_t> offsets(slots, 0);
    uint32_t at = first;
    for (size_t i = 0; i < pages().size(); ++i) {
        offsets[i] = at;
        at += static_cast<uint32_t>(pages()[i].size());
    }
    return dcxFile(offsets, pages()[0] + pages()[1] + pages()[2]);
}

void expectPage(std::string_view file, size_t page, const std::string& pcx) {
    PcxFault fault = PcxFault::Unreadable;
    const Bitmap got = loadDcxPage(file, page, &fault);
    const Bitmap want = loadPcxFromMemory(pcx);
    ASSERT_TRUE(got && want) << "page " << page;
    EXPECT_EQ(fault, PcxFault::None);
    EXPECT_EQ(got.bpp(), want.bpp());
    EXPECT_TRUE(test::rgbOf(got) == test::rgbOf(want)) << "page " << page;
}

TEST(DcxReader, EveryPageLoadsAsItsPicture) {
    for (const size_t slots : {size_t{4}, size_t{1024}}) {  // the shortest table, and the longest
        const std::string file = threePages(slots);
        EXPECT_TRUE(isDcx(file));
        ASSERT_EQ(dcxPageOffsets(file).size(), 3u);
        for (size_t i = 0; i < 3; ++i) expectPage(file, i, pages()[i]);
        PcxFault fault = PcxFault::None;
        EXPECT_FALSE(loadDcxPage(file, 3, &fault));
        EXPECT_EQ(fault, PcxFault::Unreadable);
    }
}

TEST(DcxReader, PagesInAnyOrderEndAtTheNextPage) {
    // The table names the third page first and the first page last.
    const uint32_t first = 4 + 4 * 4;
    const uint32_t second = first + static_cast<uint32_t>(pages()[0].size());
    const uint32_t third = second + static_cast<uint32_t>(pages()[1].size());
    const std::string file = dcxFile({third, second, first, 0}, pages()[0] + pages()[1] + pages()[2]);
    expectPage(file, 0, pages()[2]);
    expectPage(file, 1, pages()[1]);
    expectPage(file, 2, pages()[0]);
    EXPECT_EQ(dcxPageBytes(file, 2).size(), pages()[0].size());
}

TEST(DcxReader, ATableOfMoreThan1023OffsetsEndsThere) {
    std::vector<uint32_t> offsets(1030, 4 + 4 * 1031);
    offsets.back() = 0;
    const std::string file = dcxFile(offsets, pages()[0]);
    EXPECT_EQ(dcxPageOffsets(file).size(), kDcxMaxPages);
}

// Each table spoils the page it names; the loader says why.
struct BadPage {
    const char* what;
    std::string file;
    size_t page;
    PcxFault fault;
};

class DcxBadPages : public ::testing::TestWithParam<BadPage> {};

TEST_P(DcxBadPages, AreRefused) {
    const BadPage& c = GetParam();
    PcxFault fault = PcxFault::None;
    EXPECT_FALSE(loadDcxPage(c.file, c.page, &fault)) << c.what;
    EXPECT_EQ(fault, c.fault) << c.what;
}

std::string firstPageCut() {
    const std::string file = threePages();
    return file.substr(0, 20 + pages()[0].size() / 2);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, DcxBadPages,
    ::testing::Values(
        BadPage{"no DCX number", pages()[0], 0, PcxFault::Unreadable},
        BadPage{"no pages", dcxFile({0}, pages()[0]), 0, PcxFault::Unreadable},
        BadPage{"an offset into the table", dcxFile({4, 0}, pages()[0]), 0, PcxFault::Unreadable},
        BadPage{"an offset past the end", dcxFile({1u << 31, 0}, pages()[0]), 0, PcxFault::Unreadable},
        BadPage{"an offset into the middle of a picture", dcxFile({40, 0}, pages()[0]), 0, PcxFault::Unreadable},
        BadPage{"a table cut by the file's end", le32(kDcxMagic) + le32(12).substr(0, 3), 0, PcxFault::Unreadable},
        BadPage{"a page cut short", firstPageCut(), 0, PcxFault::Truncated},
        BadPage{"an offset into the ending zero", dcxFile({8, 0}, pages()[0]), 0, PcxFault::Unreadable},
        BadPage{"a page cut short by the next page", dcxFile({16, 16 + 150, 0}, pages()[0]), 0, PcxFault::Truncated}));

}  // namespace
}  // namespace pixalto
