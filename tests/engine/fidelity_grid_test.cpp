// Every output format takes every picture: PCX pictures of 1, 4, 8 and 24
// bits, in colour and in grey, from 1 x 1 to 300 x 200 pixels, converted with
// no step and with a frame. Each output is read back by a decoder that is not
// ours (ImageMagick; JPEG XR through jxrlib's own decoder first): it must
// have the right size, a colour picture must keep its colours and a grey one
// must stay grey. The decoders run once per format and step, over all the
// pictures at once.
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>

#include "engine/formats/output_format.h"
#include "tests/engine/support/engine_fixture.h"

namespace pixalto::test {
namespace {

struct PictureKind {
    int depth;
    bool colour;
};

// A 1-bit PCX picture is black and white for every reader.
const PictureKind kKinds[] = {{1, false}, {4, false}, {4, true}, {8, false}, {8, true}, {24, false}, {24, true}};
const std::pair<unsigned, unsigned> kSizes[] = {{1, 1}, {3, 2}, {15, 15}, {31, 31}, {100, 60}, {300, 200}};
constexpr unsigned kFrameWidth = 2;

// A PCX picture of the kind. Colour pictures have strongly coloured pixels
// everywhere; grey ones have grey levels only.
std::string pictureFile(const PictureKind& kind, unsigned width, unsigned height) {
    PcxPicture p = pictureOfDepth(kind.depth, width, height);
    if (kind.depth == 4 || kind.depth == 8) {
        std::array<uint8_t, 48>& header = p.header;
        for (unsigned i = 0; i < 16; ++i) {
            const uint8_t level = static_cast<uint8_t>(i * 17);
            if (kind.colour) {
                // Hues round the circle at full saturation, never grey.
                const uint8_t hi = static_cast<uint8_t>(160 + (i % 4) * 30), lo = static_cast<uint8_t>((i / 4) * 20);
                const uint8_t rgb[6][3] = {{hi, lo, lo}, {lo, hi, lo}, {lo, lo, hi}, {hi, hi, lo}, {lo, hi, hi}, {hi, lo, hi}};
                std::copy_n(rgb[i % 6], 3, header.begin() + i * 3);
            } else {
                std::fill_n(header.begin() + i * 3, 3, level);
            }
        }
        if (kind.depth == 8)
            for (unsigned i = 0; i < 256; ++i) std::copy_n(header.begin() + (i % 16) * 3, 3, p.trailer.begin() + i * 3);
    }
    if (kind.depth == 24) {
        for (uint32_t& v : p.pixels) {
            const uint8_t r = static_cast<uint8_t>(v >> 16), g = static_cast<uint8_t>(v >> 8);
            if (!kind.colour) {
                v = 0xFF000000u | r * 0x010101u;
            } else {
                // One channel high, one low, one anywhere.
                const unsigned order = g % 3;
                const uint8_t ch[3] = {static_cast<uint8_t>(180 + r % 76), static_cast<uint8_t>(r % 60), g};
                v = 0xFF000000u | uint32_t{ch[order]} << 16 | uint32_t{ch[(order + 1) % 3]} << 8 | ch[(order + 2) % 3];
            }
        }
    }
    return encodePcx(p);
}

struct Decoded {
    int width = -1;
    int height = -1;
    double meanChroma = -1;  // chroma (largest minus smallest channel) from 0 to 1
    double mostChroma = -1;
};

// ImageMagick's reading of each file, by path. A file it cannot read has no entry.
std::map<std::string, Decoded> decodeAll(const std::vector<std::string>& paths) {
    std::map<std::string, Decoded> decoded;
    std::string command = "convert";
    for (const std::string& path : paths) command += " " + quoted(path + "[0]");
    command += " -colorspace HCL -channel G -separate +channel -format '%d/%f|%w %h %[fx:mean] %[fx:maxima]\\n' info:";
    std::istringstream lines(commandOutput(command, true));
    for (std::string line; std::getline(lines, line);) {
        const size_t tab = line.find('|');
        if (tab == std::string::npos) continue;
        std::string path = line.substr(0, tab);
        if (path.size() > 3 && path.substr(path.size() - 3) == "[0]") path.resize(path.size() - 3);
        Decoded d;
        if (std::sscanf(line.c_str() + tab + 1, "%d %d %lf %lf", &d.width, &d.height, &d.meanChroma, &d.mostChroma) == 4)
            decoded[path] = d;
    }
    return decoded;
}

// JPEG XR is decoded by jxrlib's own program into a TIFF file that ImageMagick reads.
std::string decodeJpegXr(const std::string& path) {
    const std::string tiff = path + ".decoded.tif";
    const std::string command = "JxrDecApp -i " + quoted(path) + " -o " + quoted(tiff) + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0 ? tiff : path + ".not-decoded";
}

// What a format needs from the comparison besides the rule for all: read by
// ImageMagick at the picture's size, in colour when the picture is.
struct FormatExpectation {
    bool holdsColour = true;    // false: black and white, or grey levels only
    unsigned squareSide = 0;    // a picture with a side over this is squeezed to a square of it; 0: none
    // The file ImageMagick reads in its place, made by the format's own decoder; nullptr: the file itself.
    std::string (*decoded)(const std::string& path) = nullptr;
};

const std::map<std::string, FormatExpectation> kExpectations = {
    {"ico", {.squareSide = 128}}, {"jxr", {.decoded = decodeJpegXr}}, {"pbm", {.holdsColour = false}},
    {"pgm", {.holdsColour = false}}, {"wbmp", {.holdsColour = false}},
};

FormatExpectation expectationOf(const std::string& ext) {
    const auto found = kExpectations.find(ext);
    return found == kExpectations.end() ? FormatExpectation{} : found->second;
}

TEST(FidelityGridTable, NamesOnlyOutputFormats) {
    for (const auto& [ext, expectation] : kExpectations) EXPECT_NE(outputFormatFor(ext), nullptr) << ext;
}

class FidelityGrid : public EngineTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(FidelityGrid, EveryPictureIsWrittenAtItsSizeAndKeepsItsColours) {
    const std::string ext = GetParam();
    const FormatExpectation expected = expectationOf(ext);
    struct Cell {
        std::string name;
        std::string input;
        unsigned width, height;
        bool colour;
    };
    std::vector<Cell> cells;
    for (const PictureKind& kind : kKinds)
        for (const auto& [width, height] : kSizes) {
            const std::string name = std::to_string(kind.depth) + (kind.colour ? "c_" : "g_") + std::to_string(width) +
                                     "x" + std::to_string(height);
            cells.push_back({name, writeInput(name + ".pcx", pictureFile(kind, width, height)), width, height,
                             kind.colour});
        }
    std::vector<std::string> inputs;
    for (const Cell& c : cells) inputs.push_back(c.input);
    const auto readInputs = decodeAll(inputs);

    for (const bool framed : {false, true}) {
        applyDefaults(settings_, true);
        ConversionSettings& s = settings_;
        if (framed) {
            s.doFrame = 1;
            s.frameSolidLeft = s.frameSolidRight = s.frameSolidTop = s.frameSolidBottom = kFrameWidth;
            s.frameSolidLeftColor = s.frameSolidRightColor = s.frameSolidTopColor = s.frameSolidBottomColor = "808080";
        }
        chooseFormat(ext);
        const std::string folder = outputFolder_ + (framed ? "framed/" : "plain/");
        std::filesystem::create_directories(folder);
        request_.outputFolder = folder;

        std::vector<std::string> outputs;
        for (const Cell& c : cells) {
            chooseFormat(ext);
            const bool converted = convert(c.input);
            EXPECT_TRUE(converted) << c.name << (framed ? " framed" : "");
            std::string output = outcome_.outputPath;
            if (converted && expected.decoded) output = expected.decoded(output);
            outputs.push_back(converted ? output : folder + c.name + ".missing");
        }
        const auto decoded = decodeAll(outputs);

        for (size_t i = 0; i < cells.size(); ++i) {
            const Cell& c = cells[i];
            SCOPED_TRACE(c.name + (framed ? " framed" : "") + " as " + ext);
            const auto found = decoded.find(outputs[i]);
            ASSERT_NE(found, decoded.end()) << "the decoder could not read " << outputs[i];
            const Decoded& out = found->second;
            const unsigned square = expected.squareSide;
            const bool squeezed = square && (c.width > square || c.height > square);
            EXPECT_EQ(out.width, static_cast<int>(squeezed ? square : c.width));
            EXPECT_EQ(out.height, static_cast<int>(squeezed ? square : c.height));

            const Decoded& in = readInputs.at(c.input);
            // The frame covers the whole of the smallest pictures.
            const bool inside = !framed || (c.width > 2 * kFrameWidth && c.height > 2 * kFrameWidth);
            if (!c.colour || !expected.holdsColour || !inside) {
                EXPECT_LT(out.mostChroma, 0.04) << "a grey picture came out in colour";
                continue;
            }
            ASSERT_GT(in.meanChroma, 0.3) << "the input itself must be colourful";
            // Lossy formats and the icon limit's rescaling blend neighbouring
            // colours a little; a grey result has no chroma at all.
            EXPECT_GT(out.meanChroma, in.meanChroma * 0.15) << "the colours were lost (input " << in.meanChroma << ")";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllFormats, FidelityGrid, ::testing::ValuesIn(outputExtensions()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace pixalto::test
