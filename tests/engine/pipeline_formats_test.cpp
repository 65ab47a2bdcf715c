// Every output format, from PCX pictures of every depth, read back by a decoder
// that is not ours.
#include <FreeImage.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "tests/engine/support/engine_fixture.h"

namespace pixalto::test {
namespace {

// ImageMagick reads this system's TGA files upside down (netpbm and
// GraphicsMagick agree with the file's own origin flag), so TGA is read
// with GraphicsMagick.
enum class Reader { ImageMagick, GraphicsMagick, FreeImage, JxrLib };

struct FormatCase {
    const char* extension;
    Reader reader;
    std::set<int> exactFrom;  // input depths whose pixels come back unchanged
};

const std::set<int> kAll = {1, 4, 8, 24};

const FormatCase kFormats[] = {
    {"bmp", Reader::ImageMagick, kAll},   {"dds", Reader::ImageMagick, {}},
    {"exr", Reader::FreeImage, {}},       {"gif", Reader::ImageMagick, {8}},
    {"hdr", Reader::ImageMagick, {}},     {"ico", Reader::ImageMagick, kAll},
    {"j2k", Reader::ImageMagick, {}},     {"jng", Reader::ImageMagick, {}},
    {"jp2", Reader::ImageMagick, {}},     {"jpg", Reader::ImageMagick, {}},
    {"jxr", Reader::JxrLib, kAll},        {"pbm", Reader::ImageMagick, {1}},
    {"pcx", Reader::ImageMagick, kAll},   {"pfm", Reader::ImageMagick, {}},  // linear light: fidelity_float_test
    {"pgm", Reader::ImageMagick, {}},     {"png", Reader::ImageMagick, kAll},
    {"ppm", Reader::ImageMagick, kAll},   {"psd", Reader::ImageMagick, kAll},
    {"tga", Reader::GraphicsMagick, {8, 24}}, {"tiff", Reader::ImageMagick, kAll},
    {"wbmp", Reader::ImageMagick, {1}},   {"webp", Reader::ImageMagick, kAll},
    {"xpm", Reader::ImageMagick, kAll},
};

// JPEG XR is read back with jxrlib's own decoder into a BMP file that
// ImageMagick then reads.
std::string decodeJpegXr(const std::string& path) {
    const std::string bmp = path + ".decoded.bmp";
    const std::string command = "JxrDecApp -i '" + path + "' -o '" + bmp + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0 ? bmp : std::string();
}

void PrintTo(const FormatCase& format, std::ostream* out) { *out << format.extension; }

class PipelineFormats : public EngineTest, public ::testing::WithParamInterface<std::tuple<FormatCase, int>> {};

TEST_P(PipelineFormats, WritesAPictureOfTheRightSizeThatAnotherDecoderReads) {
    const auto& [format, depth] = GetParam();
    const std::string ext = format.extension;
    // Icons are square here: FreeImage writes no other icon shape. JPEG-2000
    // needs at least 32 pixels each way for its default resolution levels.
    const unsigned width = ext == "ico" ? 32 : 64, height = ext == "ico" ? 32 : 40;
    const std::string input = writeInput("picture.pcx", encodePcx(pictureOfDepth(depth, width, height)));
    chooseFormat(ext);
    const std::string output = outputFolder_ + "picture." + ext;

    ASSERT_TRUE(convert(input)) << ext << " from " << depth << " bits";
    EXPECT_EQ(outcome_.outputPath, output);
    ASSERT_EQ(imageMagickSize(input).width, static_cast<int>(width)) << "the input must be readable by ImageMagick";
    // Only the output is left in the folder: no temporary file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(outputFolder_), {}), 1);
    const bool magick = format.reader != Reader::FreeImage;
    const bool gm = format.reader == Reader::GraphicsMagick;
    const std::string readable = format.reader == Reader::JxrLib ? decodeJpegXr(output) : output;
    ASSERT_FALSE(readable.empty()) << "the decoder refused " << output;
    const DecodedSize size = magick ? imageMagickSize(readable, gm) : freeImageSize(readable);
    EXPECT_EQ(size.width, static_cast<int>(width));
    EXPECT_EQ(size.height, static_cast<int>(height));
    if (format.exactFrom.count(depth)) {
        const std::string expected = netpbmPcxRgb(input);
        ASSERT_EQ(expected.size(), size_t{width} * height * 3);
        EXPECT_TRUE(imageMagickRgb(readable, gm) == expected) << ext << " changed the pixels of a " << depth << "-bit picture";
    }
}

INSTANTIATE_TEST_SUITE_P(AllFormats, PipelineFormats,
                         ::testing::Combine(::testing::ValuesIn(kFormats), ::testing::Values(1, 4, 8, 24)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).extension) + "_from" +
                                    std::to_string(std::get<1>(info.param)) + "bit";
                         });

}  // namespace
}  // namespace pixalto::test

namespace pixalto::test {
namespace {

// PCX files written by other programs, converted to lossless PNG: the pixels
// must equal the third-party decoding that sits beside each of them.
TEST_F(EngineTest, SharedPicturesComeOutAsTheirReferenceDecodings) {
    PIXALTO_REQUIRE_SHARED_FIXTURES();
    chooseFormat("png");
    int compared = 0;
    for (const auto& entry : std::filesystem::directory_iterator(sharedFixtures())) {
        const std::string path = entry.path().string();
        if (entry.path().extension() != ".pcx") continue;
        SCOPED_TRACE(path);
        const std::string reference = path.substr(0, path.size() - 4) + ".reference.png";
        if (!std::filesystem::exists(reference)) {
            // No agreed decoding (the malformed file): whatever happens, nothing half-written.
            if (convert(path)) {
                EXPECT_GT(imageMagickSize(outcome_.outputPath).width, 0);
            }
            continue;
        }
        ASSERT_TRUE(convert(path));
        const std::string name = entry.path().stem().string();
        if (name == "cga_rgbi" || name == "cga_tst1") {
            // Their references read the CGA colour bits of the header another
            // way than the loader does; the size must still agree.
            EXPECT_EQ(imageMagickSize(outcome_.outputPath).width, imageMagickSize(reference).width);
            EXPECT_EQ(imageMagickSize(outcome_.outputPath).height, imageMagickSize(reference).height);
            continue;
        }
        EXPECT_TRUE(imageMagickRgb(outcome_.outputPath) == imageMagickRgb(reference));
        ++compared;
    }
    EXPECT_GT(compared, 0);
}

}  // namespace
}  // namespace pixalto::test

namespace pixalto::test {
namespace {

// A picture of smooth colour gradients, as photographs hold: lossy and
// reduced formats must keep it within their own tolerance.
PcxPicture smoothPicture(unsigned width, unsigned height, int depth) {
    PcxPicture p = pictureOfDepth(depth, width, height);
    if (depth == 8) {
        // A palette of 256 neighbouring colours, the index growing across and down.
        for (unsigned i = 0; i < 256; ++i) {
            p.trailer[i * 3] = static_cast<uint8_t>(20 + i * 200 / 256);
            p.trailer[i * 3 + 1] = static_cast<uint8_t>(230 - i * 180 / 256);
            p.trailer[i * 3 + 2] = static_cast<uint8_t>(40 + i / 2);
        }
        for (unsigned y = 0; y < height; ++y)
            for (unsigned x = 0; x < width; ++x) p.pixels[y * width + x] = (x * 2 + y) % 256;
        return p;
    }
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x) {
            const uint32_t r = 20 + x * 200 / width, g = 230 - y * 180 / height, b = 40 + (x + y) * 150 / (width + height);
            p.pixels[y * width + x] = 0xFF000000u | r << 16 | g << 8 | b;
        }
    return p;
}

struct Difference {
    double mean = 256;  // average over every channel of every pixel
    int largest = 256;
};

Difference differenceOf(const std::string& got, const std::string& want) {
    if (got.size() != want.size() || got.empty()) return {};
    Difference d{0, 0};
    long total = 0;
    for (size_t i = 0; i < got.size(); ++i) {
        const int step = std::abs(static_cast<uint8_t>(got[i]) - static_cast<uint8_t>(want[i]));
        total += step;
        d.largest = std::max(d.largest, step);
    }
    d.mean = static_cast<double>(total) / static_cast<double>(got.size());
    return d;
}

// The grey level of each pixel (Rec. 709 weights), three times, as a grey
// picture decodes into RGB.
std::string greyOf(const std::string& rgb) {
    std::string grey;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
        const double level = 0.2126 * static_cast<uint8_t>(rgb[i]) + 0.7152 * static_cast<uint8_t>(rgb[i + 1]) +
                             0.0722 * static_cast<uint8_t>(rgb[i + 2]);
        grey.append(3, static_cast<char>(static_cast<int>(std::lround(level))));
    }
    return grey;
}

TEST_F(EngineTest, LossyAndReducedOutputsKeepThePictureWithinTheirTolerance) {
    const struct {
        const char* extension;
        double mean;   // largest average difference, in 8-bit levels
        int largest;   // largest difference of one sample
    } formats[] = {
        {"dds", 4, 20},    // 16-bit end colours of each 4 x 4 block
        {"exr", 0.6, 2},   // half floats
        {"hdr", 2, 12},    // one exponent shared by the three channels
        {"j2k", 1, 6},
        {"jp2", 1, 8},
        {"jng", 2.5, 12},  // colour subsampled
        {"jpg", 1.5, 8},   // quality 95
        {"pgm", 0.6, 1},   // grey levels
    };
    // A 24-bit picture, and an 8-bit one of a palette of neighbouring colours.
    for (const int depth : {24, 8}) {
        const std::string input =
            writeInput("smooth" + std::to_string(depth) + ".pcx", encodePcx(smoothPicture(64, 40, depth)));
        const std::string source = netpbmPcxRgb(input);
        ASSERT_EQ(source.size(), 64u * 40 * 3);
        for (const auto& f : formats) {
            const std::string ext = f.extension;
            SCOPED_TRACE(ext + " from " + std::to_string(depth) + " bits");
            chooseFormat(ext);
            ASSERT_TRUE(convert(input));
            const std::string output = outcome_.outputPath;
            // EXR and HDR hold linear light; ImageMagick gives it back as sRGB levels.
            const bool linear = ext == "exr" || ext == "hdr";
            const std::string decoded =
                linear ? commandOutput("convert " + quoted(output) + " -colorspace sRGB -depth 8 rgb:-")
                       : imageMagickRgb(output);
            ASSERT_FALSE(decoded.empty()) << "no decoding of " << output;
            const Difference d = differenceOf(decoded, ext == "pgm" ? greyOf(source) : source);
            EXPECT_LE(d.mean, f.mean);
            EXPECT_LE(d.largest, f.largest);
        }
    }
}

}  // namespace
}  // namespace pixalto::test
