// The output formats' descriptions and the lookups over them.
#include <FreeImage.h>
#include <IL/il.h>
#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "engine/formats/devil_writer.h"
#include "engine/formats/output_format.h"
#include "tests/support/test_support.h"

namespace pixalto {
namespace {

std::string userGuide() { return test::readFile(std::string(PIXALTO_SOURCE_DIR) + "/README.md"); }

// The output formats the user guide names, in its order.
std::vector<std::string> documentedOutputFormats() {
    const std::string guide = userGuide();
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

// The number the user guide writes before `words` ("one of 23 formats"), or -1.
int documentedCount(const std::string& words) {
    const std::string guide = userGuide();
    const size_t at = guide.find(" " + words);
    if (at == std::string::npos) return -1;
    size_t start = at;
    while (start > 0 && std::isdigit(static_cast<unsigned char>(guide[start - 1]))) --start;
    return start == at ? -1 : std::stoi(guide.substr(start, at - start));
}

// DevIL writes the formats of its shared writer, and DDS, whose own writer
// adds mipmaps; FreeImage writes the others.
bool writtenByDevIL(const OutputFormatDescriptor& format) {
    return format.write == devilWriter || std::string(format.extension) == "dds";
}

TEST(OutputFormats, AreThoseOfTheGuideAndTheirWritersKnowThem) {
    EXPECT_EQ(outputExtensions(), documentedOutputFormats());
    const int count = static_cast<int>(outputFormats().size());
    EXPECT_EQ(documentedCount("formats: "), count);
    EXPECT_EQ(documentedCount("extensions above"), count);  // the -c option's row
    for (const OutputFormatDescriptor* format : outputFormats()) {
        const std::string ext = format->extension;
        SCOPED_TRACE(ext);
        EXPECT_EQ(outputFormatFor(ext), format);
        const std::string name = "picture." + ext;
        // The number is the one the writing library itself gives the extension.
        if (writtenByDevIL(*format)) {
            EXPECT_EQ(format->formatId, static_cast<int>(ilTypeFromExt(name.c_str())));
        } else {
            EXPECT_EQ(format->formatId, static_cast<int>(FreeImage_GetFIFFromFilename(name.c_str())));
            EXPECT_TRUE(FreeImage_FIFSupportsWriting(static_cast<FREE_IMAGE_FORMAT>(format->formatId)));
        }
        EXPECT_NE(format->write, nullptr);
        EXPECT_STRNE(format->description, "");
        ASSERT_FALSE(format->depths.empty());
        for (size_t i = 1; i < format->depths.size(); ++i) EXPECT_LT(format->depths[i - 1], format->depths[i]);
    }
    EXPECT_EQ(outputFormatFor("PNG"), nullptr);
    EXPECT_EQ(outputFormatFor("jpeg"), nullptr);
}

TEST(OutputFormats, TheBitDepthSettingIsTheFieldNamedAfterTheFormat) {
    EXPECT_EQ(bitDepthSettingOf("png"), &ConversionSettings::pngBpp);
    EXPECT_EQ(bitDepthSettingOf("tiff"), &ConversionSettings::tiffBpp);
    EXPECT_EQ(bitDepthSettingOf("wbmp"), &ConversionSettings::wbmpBpp);
    EXPECT_EQ(bitDepthSettingOf("nope"), nullptr);
}

TEST(OutputFormats, AutomaticDepthAndValidity) {
    EXPECT_EQ(chooseAutoBitDepth("tiff", 16), 24);
    EXPECT_EQ(chooseAutoBitDepth("tiff", 128), 96);
    EXPECT_EQ(chooseAutoBitDepth("xpm", 1), 24);
    EXPECT_EQ(chooseAutoBitDepth("png", 8), 8);
    EXPECT_EQ(chooseAutoBitDepth("nope", 8), 0);
    EXPECT_FALSE(isBitDepthAllowed("png", 16));
    for (const char* ext : {"bmp", "ico", "jxr", "tga"}) EXPECT_TRUE(isBitDepthAllowed(ext, 16)) << ext;
    EXPECT_TRUE(isBitDepthAllowed("wbmp", 0));
    EXPECT_FALSE(isBitDepthAllowed("nope", 8));
}

TEST(OutputFormats, DepthRules) {
    for (const OutputFormatDescriptor* format : outputFormats()) {
        const std::string ext = format->extension;
        const bool grey = ext == "j2k" || ext == "jp2" || ext == "jpg" || ext == "jxr" || ext == "pgm";
        EXPECT_EQ(format->depthRules.greyOnlyAtEightBits, grey) << ext;
        EXPECT_EQ(format->depthRules.rgb555AtSixteenBits, ext == "ico" || ext == "tga") << ext;
    }
}

TEST(OutputFormats, DisplayLabel) {
    EXPECT_EQ(outputFormatLabel("tiff"), "TIFF (Tagged Image File Format)");
    EXPECT_EQ(outputFormatLabel("png"), "PNG (Portable Network Graphics)");
    EXPECT_EQ(outputFormatLabel("nope"), "NOPE");
}

}  // namespace
}  // namespace pixalto
