// The PNG writer: every depth of the PNG list, plain and interlaced, at every
// compression level, decodes to the pixels FreeImage's own PNG writer gives,
// and its files are no larger than FreeImage's.
#include <FreeImage.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/formats/output_format.h"
#include "tests/engine/picture_test_helpers.h"

namespace pixalto::test {
namespace {

namespace fs = std::filesystem;

struct PictureKind {
    const char* name;
    unsigned bpp;  // 48: 16-bit RGB
    // Palette entry i of 2^bpp as grey level, or -1 for a colour palette.
    std::function<int(unsigned i, unsigned count)> grey;
    bool sameColours;  // the PNG decodes to the colours written
};

// A picture of the kind: smooth gradients with some noise, every palette
// index used.
Bitmap pictureOf(const PictureKind& kind, unsigned width, unsigned height) {
    const bool wide = kind.bpp == 48;
    Bitmap bitmap(wide ? FreeImage_AllocateT(FIT_RGB16, static_cast<int>(width), static_cast<int>(height))
                       : FreeImage_Allocate(static_cast<int>(width), static_cast<int>(height),
                                            static_cast<int>(kind.bpp), FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK,
                                            FI_RGBA_BLUE_MASK));
    std::mt19937 random(kind.bpp * 7 + width);
    if (kind.bpp <= 8) {
        RGBQUAD* palette = FreeImage_GetPalette(bitmap.get());
        const unsigned count = 1u << kind.bpp;
        for (unsigned i = 0; i < count; ++i) {
            const int grey = kind.grey ? kind.grey(i, count) : -1;
            palette[i] = grey >= 0 ? RGBQUAD{BYTE(grey), BYTE(grey), BYTE(grey), 0}
                                   : RGBQUAD{BYTE(i * 37), BYTE(255 - i * 11), BYTE(i * 5 + 3), 0};
        }
    }
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x) {
            const unsigned smooth = (x * 3 + y * 2) & 0xFF, noise = random() & 0x0F;
            if (kind.bpp <= 8) {
                BYTE index = static_cast<BYTE>(((smooth + noise) >> 3) % (1u << kind.bpp));
                FreeImage_SetPixelIndex(bitmap.get(), x, y, &index);
            } else if (wide) {
                auto* p = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(bitmap.get(), static_cast<int>(y))) + x;
                *p = {WORD(smooth * 257 + noise), WORD(x * 300 + y), WORD(65535 - smooth * 200 - noise)};
            } else {
                BYTE* p = FreeImage_GetScanLine(bitmap.get(), static_cast<int>(y)) + x * (kind.bpp / 8);
                p[FI_RGBA_RED] = static_cast<BYTE>(smooth + noise);
                p[FI_RGBA_GREEN] = static_cast<BYTE>(x + noise);
                p[FI_RGBA_BLUE] = static_cast<BYTE>(y * 2);
                if (kind.bpp == 32) p[FI_RGBA_ALPHA] = static_cast<BYTE>(x * 5 + noise);
            }
        }
    return bitmap;
}

// The colour of every pixel, through the palette below 24 bits; 48-bit
// pictures as their samples.
std::vector<uint16_t> coloursOf(const Bitmap& bitmap) {
    std::vector<uint16_t> colours;
    for (unsigned y = 0; y < bitmap.height(); ++y)
        for (unsigned x = 0; x < bitmap.width(); ++x) {
            if (FreeImage_GetImageType(bitmap.get()) == FIT_RGB16) {
                const FIRGB16 p = reinterpret_cast<const FIRGB16*>(FreeImage_GetScanLine(bitmap.get(), int(y)))[x];
                colours.insert(colours.end(), {p.red, p.green, p.blue});
                continue;
            }
            RGBQUAD quad{};
            if (bitmap.bpp() <= 8) {
                BYTE index = 0;
                FreeImage_GetPixelIndex(bitmap.get(), x, y, &index);
                quad = FreeImage_GetPalette(bitmap.get())[index];
            } else {
                FreeImage_GetPixelColor(bitmap.get(), x, y, &quad);
            }
            colours.insert(colours.end(), {quad.rgbRed, quad.rgbGreen, quad.rgbBlue});
            if (bitmap.bpp() == 32) colours.push_back(quad.rgbReserved);
        }
    return colours;
}

std::string tempFolder() {
    const fs::path folder = fs::temp_directory_path() / ("png_writer_test_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    return folder.string();
}

// The picture written by the program's PNG writer with the save flags.
bool writeWithProgram(Bitmap bitmap, int flags, const std::string& path) {
    const ConversionSettings settings{};
    const std::function<bool(const FileFiller&)> intoFile = [&](const FileFiller& fill) {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (!file) return false;
        const bool filled = fill(file);
        return std::fclose(file) == 0 && filled;
    };
    const WriteJob job{settings, FIF_PNG, flags, static_cast<int>(bitmap.bpp()), intoFile, path};
    return outputFormatFor("png")->write(std::move(bitmap), job);
}

const PictureKind kKinds[] = {
    {"1-bit black and white", 1, [](unsigned i, unsigned) { return i ? 255 : 0; }, true},
    {"1-bit white and black", 1, [](unsigned i, unsigned) { return i ? 0 : 255; }, true},
    {"1-bit colours", 1, nullptr, true},
    {"4-bit colours", 4, nullptr, true},
    {"4-bit grey levels 0 to 15", 4, [](unsigned i, unsigned) { return int(i); }, false},
    {"8-bit colours", 8, nullptr, true},
    {"8-bit grey ramp", 8, [](unsigned i, unsigned) { return int(i); }, true},
    {"8-bit reversed grey ramp", 8, [](unsigned i, unsigned n) { return int(n - 1 - i); }, true},
    {"24-bit", 24, nullptr, true},
    {"32-bit with alpha", 32, nullptr, true},
    {"48-bit", 48, nullptr, true},
};
const int kLevels[] = {PNG_Z_NO_COMPRESSION, PNG_Z_BEST_SPEED, PNG_Z_DEFAULT_COMPRESSION, PNG_Z_BEST_COMPRESSION};

TEST(PngWriter, EveryDepthDecodesToFreeImagesPixelsAtEveryLevel) {
    const std::string folder = tempFolder();
    // Sizes whose Adam7 passes are partly or wholly empty, and a larger one.
    const std::pair<unsigned, unsigned> sizes[] = {{1, 1}, {3, 2}, {37, 23}, {160, 120}};
    for (const PictureKind& kind : kKinds)
        for (const auto& [width, height] : sizes)
            for (int level : kLevels)
                for (int interlace : {0, PNG_INTERLACED}) {
                    SCOPED_TRACE(std::string(kind.name) + " " + std::to_string(width) + "x" + std::to_string(height) +
                                 " flags " + std::to_string(level | interlace));
                    const Bitmap source = pictureOf(kind, width, height);
                    const std::string ours = folder + "/ours.png", theirs = folder + "/theirs.png";
                    ASSERT_TRUE(writeWithProgram(Bitmap(FreeImage_Clone(source.get())), level | interlace, ours));
                    ASSERT_TRUE(FreeImage_Save(FIF_PNG, source.get(), theirs.c_str(), level | interlace));
                    const Bitmap decoded(FreeImage_Load(FIF_PNG, ours.c_str(), 0));
                    const Bitmap reference(FreeImage_Load(FIF_PNG, theirs.c_str(), 0));
                    ASSERT_TRUE(decoded);
                    EXPECT_TRUE(samePixels(decoded, reference));
                    if (kind.sameColours) {
                        EXPECT_EQ(coloursOf(decoded), coloursOf(source));
                    }
                }
    fs::remove_all(folder);
}

// On small pictures the writer compresses both ways and keeps the smaller:
// never larger than FreeImage's file. On a large noisy picture it chooses
// between libdeflate and zlib's filtered strategy by a sample of the rows:
// within 1% of FreeImage's.
TEST(PngWriter, FilesAreNoLargerThanFreeImagesAtTheSameLevel) {
    const std::string folder = tempFolder();
    const std::string ours = folder + "/ours.png", theirs = folder + "/theirs.png";
    const auto sizes = [&](const Bitmap& source, int flags) {
        EXPECT_TRUE(writeWithProgram(Bitmap(FreeImage_Clone(source.get())), flags, ours));
        EXPECT_TRUE(FreeImage_Save(FIF_PNG, source.get(), theirs.c_str(), flags));
        return std::pair{static_cast<double>(fs::file_size(ours)), static_cast<double>(fs::file_size(theirs))};
    };
    for (int level : kLevels)
        for (int interlace : {0, PNG_INTERLACED})
            for (const PictureKind& kind : kKinds) {
                SCOPED_TRACE(std::string(kind.name) + " flags " + std::to_string(level | interlace));
                const auto [ourSize, theirSize] = sizes(pictureOf(kind, 200, 150), level | interlace);
                EXPECT_LE(ourSize, theirSize);
            }
    // A gradient with faint noise (like a scan's grain): here zlib's filtered
    // strategy beats libdeflate by about 1.5%.
    Bitmap noisy(FreeImage_Allocate(800, 600, 24));
    std::mt19937 random(5);
    std::normal_distribution<double> grain(0.0, 1.5);
    for (unsigned y = 0; y < 600; ++y) {
        BYTE* p = FreeImage_GetScanLine(noisy.get(), static_cast<int>(y));
        for (unsigned x = 0; x < 800 * 3; ++x)
            p[x] = static_cast<BYTE>(static_cast<int>((x / 3 * 3 + y * 2 + x % 3 * 40) / 4 + std::lround(grain(random))));
    }
    for (int level : kLevels) {
        SCOPED_TRACE("noisy 800 x 600, flags " + std::to_string(level));
        const auto [ourSize, theirSize] = sizes(noisy, level);
        EXPECT_LE(ourSize, 1.01 * theirSize) << ourSize / theirSize;
    }
    fs::remove_all(folder);
}

TEST(PngWriter, StrongerLevelsMakeSmallerFiles) {
    const std::string folder = tempFolder();
    const Bitmap source = pictureOf(kKinds[8], 300, 200);
    uintmax_t sizes[4] = {};
    for (int k = 0; k < 4; ++k) {
        const std::string path = folder + "/level.png";
        ASSERT_TRUE(writeWithProgram(Bitmap(FreeImage_Clone(source.get())), kLevels[k], path));
        sizes[k] = fs::file_size(path);
    }
    EXPECT_GE(sizes[0], 300u * 200 * 3);  // stored: every byte of the picture
    EXPECT_LT(sizes[1], sizes[0]);
    EXPECT_LT(sizes[2], sizes[1]);
    // The best level searches further but, on a picture this small, may end a
    // fraction of a percent either way.
    EXPECT_LE(static_cast<double>(sizes[3]), 1.01 * static_cast<double>(sizes[2]));
    fs::remove_all(folder);
}

}  // namespace
}  // namespace pixalto::test
