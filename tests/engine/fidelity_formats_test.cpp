// Writers that must take pictures FreeImage's own writers refuse or get wrong:
// icons of any shape and depth, small JPEG-2000 pictures, 96-bit JPEG XR, and
// the colour content of 16-bit, float, CMYK and Lab outputs, each read back
// by ImageMagick or GraphicsMagick.
#include <FreeImage.h>

#include <cmath>
#include <filesystem>

#include "engine/formats/output_format.h"
#include "engine/output/save.h"
#include "engine/transforms/transforms.h"
#include "tests/engine/support/engine_fixture.h"

namespace pixalto::test {
namespace {

// A 24-bit picture of reproducible colours.
Bitmap colourPicture(unsigned width, unsigned height) {
    Bitmap bitmap(FreeImage_Allocate(static_cast<int>(width), static_cast<int>(height), 24));
    for (unsigned y = 0; y < height; ++y) {
        BYTE* line = FreeImage_GetScanLine(bitmap.get(), static_cast<int>(y));
        for (unsigned x = 0; x < width; ++x) {
            line[x * 3 + FI_RGBA_RED] = static_cast<BYTE>(x * 37 + y * 5);
            line[x * 3 + FI_RGBA_GREEN] = static_cast<BYTE>(255 - x * 11 - y * 23);
            line[x * 3 + FI_RGBA_BLUE] = static_cast<BYTE>((x * y * 7) ^ 0x5A);
        }
    }
    return bitmap;
}

// The picture's pixels as 8-bit RGB, top row first.
std::string rgbOf(FIBITMAP* dib) {
    std::string rgb;
    Bitmap true24(FreeImage_ConvertTo24Bits(dib));
    for (unsigned y = FreeImage_GetHeight(dib); y-- > 0;) {
        const BYTE* line = FreeImage_GetScanLine(true24.get(), static_cast<int>(y));
        for (unsigned x = 0; x < FreeImage_GetWidth(dib); ++x)
            for (unsigned c : {FI_RGBA_RED, FI_RGBA_GREEN, FI_RGBA_BLUE}) rgb += static_cast<char>(line[x * 3 + c]);
    }
    return rgb;
}

// Largest difference of one channel level between two RGB byte strings; 256
// when their lengths differ.
int largestDifference(const std::string& a, const std::string& b) {
    if (a.size() != b.size() || a.empty()) return 256;
    int most = 0;
    for (size_t i = 0; i < a.size(); ++i)
        most = std::max(most, std::abs(static_cast<uint8_t>(a[i]) - static_cast<uint8_t>(b[i])));
    return most;
}

// JPEG XR is read back with jxrlib's own decoder, into a TIFF file.
std::string readableJpegXr(const std::string& path) {
    const std::string tiff = path + ".decoded.tif";
    const std::string command = "JxrDecApp -i " + quoted(path) + " -o " + quoted(tiff) + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0 ? tiff : path + ".not-decoded";
}

double linearLight(int level) {
    const double c = level / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

class FidelityFormats : public EngineTest {
protected:
    // Converts a 24-bit PCX picture of the pattern at the depth; returns the
    // path of the output, read back through jxrlib for JPEG XR.
    std::string convertAt(const std::string& ext, int depth, const std::string& input) {
        chooseFormat(ext, depth);
        EXPECT_TRUE(convert(input)) << ext << " at " << depth;
        const std::string output = outcome_.outputPath;
        return ext == "jxr" ? readableJpegXr(output) : output;
    }

    // Writes a copy of the bitmap with the writer of the format.
    std::string save(const Bitmap& bitmap, const std::string& extension, const std::string& name) {
        const OutputFormatDescriptor* format = outputFormatFor(extension);
        const std::string path = outputFolder_ + name;
        std::string temp;
        const std::function<bool(const FileFiller&)> intoFile = [&](const FileFiller& fill) {
            return writeThroughTempFile(path, temp, fill);
        };
        const WriteJob job{settings_, format->formatId, 0, static_cast<int>(bitmap.bpp()), intoFile, temp};
        EXPECT_TRUE(format->write(Bitmap(FreeImage_Clone(bitmap.get())), job)) << name;
        return path;
    }
};

TEST_F(FidelityFormats, IconsOfEveryShapeAndDepthAreReadByOtherDecoders) {
    const std::pair<unsigned, unsigned> sizes[] = {{1, 1},   {3, 2},     {15, 15},  {16, 16}, {100, 60},
                                                    {60, 100}, {128, 128}, {255, 1}, {1, 256}, {256, 256}};
    for (int depth : {1, 4, 8, 16, 24, 32}) {
        for (const auto& [width, height] : sizes) {
            const std::string name = std::to_string(depth) + "_" + std::to_string(width) + "x" + std::to_string(height);
            SCOPED_TRACE(name);
            const Bitmap bitmap = convertBitDepth(colourPicture(width, height), depth, outputFormatFor("ico")->depthRules);
            ASSERT_TRUE(bitmap);
            const std::string path = save(bitmap, "ico", name + ".ico");
            // ImageMagick 6 reads no 16-bit icon at all: it takes the pixels
            // for indices into a colour table of 65536 entries, which
            // GraphicsMagick in turn refuses. Such icons are written as
            // Windows reads them (5 bits a channel, no colour table), and
            // checked with GraphicsMagick and FreeImage.
            const bool sixteen = depth == 16;
            for (const bool gm : {false, true}) {
                if (sixteen && !gm) continue;
                const DecodedSize size = imageMagickSize(path, gm);
                EXPECT_EQ(size.width, static_cast<int>(width)) << (gm ? "GraphicsMagick" : "ImageMagick");
                EXPECT_EQ(size.height, static_cast<int>(height)) << (gm ? "GraphicsMagick" : "ImageMagick");
            }
            if (sixteen) {
                const DecodedSize size = freeImageSize(path);
                EXPECT_EQ(size.width, static_cast<int>(width));
                EXPECT_EQ(size.height, static_cast<int>(height));
            }
            // The colours as written: exact for every layout (16 bits are
            // 5 bits a channel, widened a little differently by decoders).
            EXPECT_LE(largestDifference(imageMagickRgb(path, sixteen), rgbOf(bitmap.get())), sixteen ? 8 : 0);
        }
    }
}

TEST_F(FidelityFormats, IconsKeepTheTransparencyOfThirtyTwoBitPictures) {
    Bitmap bitmap = colourPicture(20, 10).then(FreeImage_ConvertTo32Bits);
    for (unsigned y = 0; y < 10; ++y) FreeImage_GetScanLine(bitmap.get(), static_cast<int>(y))[FI_RGBA_ALPHA] = 0;
    const std::string path = save(bitmap, "ico", "clear.ico");
    const std::string alpha = commandOutput("convert " + quoted(path) + " -alpha extract -depth 8 gray:-");
    ASSERT_EQ(alpha.size(), 200u);
    for (unsigned y = 0; y < 10; ++y) {
        EXPECT_EQ(static_cast<uint8_t>(alpha[y * 20]), 0) << "row " << y;
        EXPECT_EQ(static_cast<uint8_t>(alpha[y * 20 + 1]), 255) << "row " << y;
    }
}

TEST_F(FidelityFormats, FloatOutputsHoldLinearLight) {
    for (const auto& [width, height] : {std::pair<unsigned, unsigned>{1, 1}, {3, 2}, {64, 40}}) {
        const std::string input = writeInput("light.pcx", encodePcx(pictureOfDepth(24, width, height)));
        const std::string expected = netpbmPcxRgb(input);
        ASSERT_EQ(expected.size(), size_t{width} * height * 3);
        for (const char* ext : {"exr", "hdr", "pfm", "tiff", "jxr"}) {
            SCOPED_TRACE(std::string(ext) + " " + std::to_string(width) + "x" + std::to_string(height));
            const std::string path = convertAt(ext, 96, input);
            // The decoded values are linear light; ImageMagick turns them back into sRGB levels.
            const std::string back =
                commandOutput("convert " + quoted(path + "[0]") + " -set colorspace RGB -colorspace sRGB -depth 8 rgb:-");
            ASSERT_EQ(back.size(), expected.size());
            for (size_t i = 0; i < back.size(); ++i) {
                const int got = static_cast<uint8_t>(back[i]), want = static_cast<uint8_t>(expected[i]);
                if (std::abs(got - want) <= 1) continue;
                // HDR shares one exponent among the three channels of a pixel:
                // each channel keeps 8 bits on the scale of the brightest one
                // (a step of up to 1/128 of it), and the reader's rounding
                // and the return to 8-bit levels add up to about one more.
                const size_t pixel = i / 3 * 3;
                double brightest = 0;
                for (size_t c = 0; c < 3; ++c)
                    brightest = std::max(brightest, linearLight(static_cast<uint8_t>(expected[pixel + c])));
                ASSERT_TRUE(std::string(ext) == "hdr" &&
                            std::fabs(linearLight(got) - linearLight(want)) <= brightest / 64 + 0.002)
                    << "byte " << i << ": " << got << " for " << want << " in a pixel whose brightest channel has "
                    << brightest;
            }
        }
    }
}

TEST_F(FidelityFormats, SixteenBitChannelsReachFullWhite) {
    PcxPicture picture = pictureOfDepth(24, 20, 10);
    picture.pixels[0] = 0xFFFFFFFFu;  // one white pixel, top left
    const std::string input = writeInput("white.pcx", encodePcx(picture));
    const std::string levels = netpbmPcxRgb(input);
    for (const char* ext : {"png", "tiff", "ppm", "j2k", "jp2", "jxr"}) {
        SCOPED_TRACE(ext);
        const std::string path = convertAt(ext, 48, input);
        const std::string wide = commandOutput("convert " + quoted(path + "[0]") + " -depth 16 rgb:-");
        ASSERT_EQ(wide.size(), levels.size() * 2);
        for (size_t i = 0; i < levels.size(); ++i) {
            // rgb:- writes 16-bit samples most significant byte first.
            const unsigned value = static_cast<uint8_t>(wide[2 * i]) << 8 | static_cast<uint8_t>(wide[2 * i + 1]);
            ASSERT_EQ(value, static_cast<uint8_t>(levels[i]) * 257u) << "sample " << i;
        }
    }
}

TEST_F(FidelityFormats, TiffColourModelsHoldTheColoursAtEveryDepth) {
    const std::string input = writeInput("inks.pcx", encodePcx(pictureOfDepth(24, 64, 40)));
    const std::string expected = netpbmPcxRgb(input);
    ASSERT_EQ(expected.size(), 64u * 40 * 3);
    const struct {
        int mode;
        const char* colorspace;
    } models[] = {{1, "CMYK"}, {2, "CIELab"}};
    for (const auto& model : models) {
        for (const int depth : {24, 32, 48}) {
            SCOPED_TRACE(std::string(model.colorspace) + " at " + std::to_string(depth) + " bits");
            settings_.tiffColorMode = model.mode;
            settings_.tiffCompression = depth == 32 ? 6 : 0;  // LZW, or none
            const std::string path = convertAt("tiff", depth, input);
            EXPECT_EQ(commandOutput("identify -format '%[colorspace]' " + quoted(path)), model.colorspace);
            const std::string back = commandOutput("convert " + quoted(path) + " -colorspace sRGB -depth 8 rgb:-");
            ASSERT_EQ(back.size(), expected.size());
            long total = 0;
            for (size_t i = 0; i < back.size(); ++i)
                total += std::abs(static_cast<uint8_t>(back[i]) - static_cast<uint8_t>(expected[i]));
            // Within 2%. Lab samples are coarse for the dark channels of
            // saturated colours near black, so there the average counts.
            if (model.mode == 2)
                EXPECT_LE(static_cast<double>(total) / static_cast<double>(back.size()), 0.02 * 255);
            else
                EXPECT_LE(largestDifference(back, expected), static_cast<int>(0.02 * 255));
        }
    }
}

TEST_F(FidelityFormats, SmallJpeg2000PicturesAreWrittenAtEveryDepth) {
    const std::pair<unsigned, unsigned> sizes[] = {{1, 1}, {3, 2}, {2, 40}, {15, 15}, {31, 31}, {31, 64}};
    for (const std::string extension : {"j2k", "jp2"}) {
        for (int depth : {8, 24, 32, 48}) {
            for (const auto& [width, height] : sizes) {
                const std::string name =
                    extension + "_" + std::to_string(depth) + "_" + std::to_string(width) + "x" + std::to_string(height);
                SCOPED_TRACE(name);
                const Bitmap bitmap =
                    convertBitDepth(colourPicture(width, height), depth, outputFormatFor(extension)->depthRules);
                ASSERT_TRUE(bitmap);
                const std::string path = save(bitmap, extension, name + "." + extension);
                const DecodedSize size = imageMagickSize(path);
                EXPECT_EQ(size.width, static_cast<int>(width));
                EXPECT_EQ(size.height, static_cast<int>(height));
                // Small pictures are stored losslessly.
                EXPECT_EQ(largestDifference(imageMagickRgb(path), rgbOf(bitmap.get())), 0);
            }
        }
    }
}

}  // namespace
}  // namespace pixalto::test
