#include "core/conversion_settings.h"
#include "core/format_catalogue.h"
#include "platform/dates.h"

#include <FreeImage.h>
#include <IL/il.h>
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace pixalto {
namespace {

// The output formats the user guide names, in its order.
std::vector<std::string> documentedOutputFormats() {
    const std::string guide = test::readFile(std::string(PIXALTO_SOURCE_DIR) + "/README.md");
    const std::string lead = "formats: ";
    const size_t start = guide.find(lead);
    const size_t end = guide.find('.', start);
    if (start == std::string::npos || end == std::string::npos) return {};
    std::string list = guide.substr(start + lead.size(), end - start - lead.size());
    for (char& c : list)
        if (c == '\n' || c == ',') c = ' ';
    std::istringstream words(list);
    std::vector<std::string> formats;
    for (std::string word; words >> word;)
        if (word != "and") formats.push_back(word);
    return formats;
}

TEST(FormatCatalogue, OutputFormatsAreThoseOfTheGuideAndTheirWritersKnowThem) {
    EXPECT_EQ(outputExtensions(), documentedOutputFormats());
    for (const std::string& ext : outputExtensions()) {
        SCOPED_TRACE(ext);
        const OutputFormat* format = findOutputFormat(ext);
        ASSERT_NE(format, nullptr);
        const std::string name = "picture." + ext;
        // The number is the one the writing library itself gives the extension.
        if (format->writer == Writer::DevIL) {
            EXPECT_EQ(format->formatId, static_cast<int>(ilTypeFromExt(name.c_str())));
        } else {
            EXPECT_EQ(format->formatId, static_cast<int>(FreeImage_GetFIFFromFilename(name.c_str())));
            EXPECT_TRUE(FreeImage_FIFSupportsWriting(static_cast<FREE_IMAGE_FORMAT>(format->formatId)));
        }
        EXPECT_FALSE(allowedDepthList(ext).empty());
    }
}

TEST(FormatCatalogue, InputKindsAreDistinctAndGroupedUnderKindsOfTheTable) {
    std::set<std::string> extensions;
    for (const InputKind& kind : inputKinds()) {
        SCOPED_TRACE(kind.extension);
        const std::string ext = kind.extension;
        EXPECT_TRUE(extensions.insert(ext).second) << "listed twice";
        EXPECT_EQ(findInputKind(ext), &kind);
        EXPECT_NE(std::string(kind.description), "");
        for (char c : ext) EXPECT_FALSE(c >= 'A' && c <= 'Z');
        ASSERT_NE(findInputKind(kind.group), nullptr) << "group " << kind.group;
        EXPECT_STREQ(findInputKind(kind.group)->group, kind.group);
    }
    EXPECT_STREQ(findInputKind("jpeg")->group, "jpg");
    EXPECT_STREQ(findInputKind("pcx")->group, "pcx");
    EXPECT_EQ(findInputKind("nope"), nullptr);
}

TEST(FormatCatalogue, AcceptsPcxOnly) {
    EXPECT_EQ(acceptedInputExtensions(), std::vector<std::string>{"pcx"});
}

TEST(FormatCatalogue, AutomaticDepthAndValidity) {
    EXPECT_EQ(chooseAutoBitDepth("tiff", 16), 24);
    EXPECT_EQ(chooseAutoBitDepth("tiff", 128), 96);
    EXPECT_EQ(chooseAutoBitDepth("xpm", 1), 24);
    EXPECT_EQ(chooseAutoBitDepth("png", 8), 8);
    EXPECT_FALSE(isBitDepthAllowed("png", 16));
    for (const char* ext : {"bmp", "ico", "jxr", "tga"}) EXPECT_TRUE(isBitDepthAllowed(ext, 16)) << ext;
    EXPECT_TRUE(isBitDepthAllowed("wbmp", 0));
    EXPECT_FALSE(isBitDepthAllowed("nope", 8));
}

TEST(FormatCatalogue, DisplayLabel) {
    EXPECT_EQ(outputFormatLabel("tiff"), "TIFF (Tagged Image File Format)");
    EXPECT_EQ(outputFormatLabel("png"), "PNG (Portable Network Graphics)");
}

TEST(ConversionSettings, DefaultsDependOnFlavourAndTime) {
    ConversionSettings s;
    s.jpgQuality = 3;
    const int64_t before = localDateValueNow();
    applyDefaults(s, true);
    const int64_t after = localDateValueNow();
    EXPECT_EQ(s.jpgQuality, 95);
    EXPECT_EQ(s.keepAspectRatio, 0);
    EXPECT_EQ(s.wmBackOpacity, 1);
    EXPECT_EQ(s.wmText, kRightsNotice);
    EXPECT_GE(s.customTimestamp, before);
    EXPECT_LE(s.customTimestamp, after);
    applyDefaults(s, false);
    EXPECT_EQ(s.keepAspectRatio, 1);
}

TEST(ConversionSettings, FontAttributes) {
    EXPECT_EQ(fontAttributesFor(3, 2), (FontAttributes{true, true, false, true}));
    EXPECT_EQ(fontAttributesFor(1, 1), (FontAttributes{true, false, true, false}));
    EXPECT_EQ(fontAttributesFor(0, 0), FontAttributes{});
}

}  // namespace
}  // namespace pixalto
