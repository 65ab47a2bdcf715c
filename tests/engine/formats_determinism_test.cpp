// The same picture and settings give the same bytes on every run, in every
// output format. None of the writers stores a time of writing (or anything
// else of the moment): no format is left out and no time is set.
#include <FreeImage.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/formats/output_format.h"
#include "tests/engine/support/engine_fixture.h"

namespace pixalto::test {
namespace {

struct DeterminismCase {
    std::string extension;
    int bitDepth = 0;           // 0: automatic
    bool runLength = false;     // BMP run-length compression
    bool exactTable = false;    // BMP colour table of the used colours only
};

std::vector<DeterminismCase> determinismCases() {
    std::vector<DeterminismCase> cases;
    for (const std::string& extension : outputExtensions()) cases.push_back({extension});
    // FreeImage's run-length BMP data left pad bytes unset.
    cases.push_back({"bmp", 8, true, false});
    cases.push_back({"bmp", 8, true, true});
    return cases;
}

void PrintTo(const DeterminismCase& c, std::ostream* out) { *out << c.extension << " at " << c.bitDepth; }

// An 8-bit picture of grey levels.
PcxPicture greyPicture(unsigned width, unsigned height) {
    PcxPicture picture = pictureOfDepth(8, width, height);
    picture.trailer.resize(768);
    for (unsigned i = 0; i < 768; ++i) picture.trailer[i] = static_cast<uint8_t>(i / 3);
    return picture;
}

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class FormatsDeterminism : public EngineTest, public ::testing::WithParamInterface<DeterminismCase> {};

TEST_P(FormatsDeterminism, TwoConversionsGiveTheSameBytes) {
    const DeterminismCase& c = GetParam();
    chooseFormat(c.extension, c.bitDepth);
    settings_.bmpCompression = c.runLength ? 1 : 0;
    settings_.bmpColorTable = c.exactTable ? 1 : 0;
    // Icons are square; JPEG-2000 wants 32 pixels each way. Odd widths give
    // padded lines and odd literal runs.
    const unsigned width = 33, height = c.extension == "ico" ? 33 : 35;
    const std::vector<std::pair<std::string, PcxPicture>> inputs = {
        {"palette", pictureOfDepth(8, width, height)}, {"grey", greyPicture(width, height)},
        {"colour", pictureOfDepth(24, width, height)}, {"black-white", pictureOfDepth(1, width, height)},
        {"sixteen", pictureOfDepth(4, width, height)},
    };
    for (const auto& [name, picture] : inputs) {
        SCOPED_TRACE(name);
        const std::string input = writeInput(name + ".pcx", encodePcx(picture));
        ASSERT_TRUE(convert(input));
        const std::string first = bytesOf(outcome_.outputPath);
        std::filesystem::remove(outcome_.outputPath);
        ASSERT_TRUE(convert(input));
        const std::string second = bytesOf(outcome_.outputPath);
        ASSERT_FALSE(first.empty());
        EXPECT_TRUE(first == second) << c.extension << ": the second conversion of " << name << " differs";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, FormatsDeterminism, ::testing::ValuesIn(determinismCases()),
                         [](const auto& info) {
                             const DeterminismCase& c = info.param;
                             return c.extension + (c.runLength ? "_rle8" : "") + (c.exactTable ? "_exact" : "");
                         });

}  // namespace
}  // namespace pixalto::test
