// Save flags, the compact-palette BMP, automatic depths, the icon size limit,
// and what a failed save or a bad input leaves behind.
#include <FreeImage.h>
#include <signal.h>
#include <sys/resource.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "engine/run/pipeline.h"
#include "tests/engine/support/engine_fixture.h"

namespace fs = std::filesystem;

namespace pixalto::test {
namespace {

struct FlagCase {
    const char* extension;
    void (*set)(ConversionSettings&);
    int flags;
};

TEST(SaveFlags, FollowTheFormatsOptions) {
    const FlagCase cases[] = {
        {"png", [](ConversionSettings& s) { s.pngCompression = 3, s.pngInterlaced = 1; }, 0x209},
        {"png", [](ConversionSettings&) {}, PNG_Z_NO_COMPRESSION},
        {"png", [](ConversionSettings& s) { s.pngCompression = 2; }, 6},
        {"jpg", [](ConversionSettings& s) { s.jpgQuality = 80, s.jpgChroma = 2, s.jpgSaveAs = 3; }, 0x6050},
        {"jpg", [](ConversionSettings&) {}, 95 | JPEG_SUBSAMPLING_444},
        {"jpg", [](ConversionSettings& s) { s.jpgChroma = 9, s.jpgSaveAs = 1; }, 95 | JPEG_BASELINE},
        {"bmp", [](ConversionSettings& s) { s.bmpCompression = 1; }, BMP_SAVE_RLE},
        {"bmp", [](ConversionSettings& s) { s.bmpCompression = 2; }, 0},
        {"exr", [](ConversionSettings& s) { s.exrCompression = 4; }, EXR_B44},
        {"exr", [](ConversionSettings&) {}, EXR_NONE},
        {"tga", [](ConversionSettings& s) { s.tgaCompression = 1; }, TARGA_SAVE_RLE},
        {"tiff", [](ConversionSettings& s) { s.tiffCompression = 6, s.tiffColorMode = 1; }, TIFF_LZW | TIFF_CMYK},
        {"tiff", [](ConversionSettings& s) { s.tiffCompression = 9; }, 0},
        {"tiff", [](ConversionSettings&) {}, TIFF_NONE},
        {"webp", [](ConversionSettings&) {}, WEBP_LOSSLESS},
        {"webp", [](ConversionSettings& s) { s.webpQuality = 75; }, 75},
        {"jxr", [](ConversionSettings&) {}, JXR_LOSSLESS},
        {"gif", [](ConversionSettings& s) { s.pngInterlaced = 1; }, 0},
        {"pcx", [](ConversionSettings&) {}, 0},
    };
    for (const FlagCase& c : cases) {
        ConversionSettings settings;
        applyDefaults(settings, true);
        c.set(settings);
        EXPECT_EQ(saveFlagsFor(settings, c.extension), c.flags) << c.extension;
    }
}

class PipelineSave : public EngineTest {
protected:
    // A 24-bit picture of the given size.
    std::string writeTrueColour(const std::string& name, unsigned width, unsigned height) {
        return writeInput(name, encodePcx(pictureOfDepth(24, width, height)));
    }
    static unsigned savedDepth(const std::string& path) {
        FIBITMAP* dib = FreeImage_Load(FreeImage_GetFileType(path.c_str(), 0), path.c_str(), 0);
        const unsigned bpp = dib ? FreeImage_GetBPP(dib) : 0;
        if (dib) FreeImage_Unload(dib);
        return bpp;
    }
    size_t filesInOutput() const { return std::distance(fs::directory_iterator(outputFolder_), {}); }
};

TEST_F(PipelineSave, CompactPaletteBmpHoldsOnlyTheUsedColours) {
    PcxPicture picture = pictureOfDepth(8, 30, 20);
    for (size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i] = static_cast<uint32_t>(i % 6);
    const std::string input = writeInput("six.pcx", encodePcx(picture));
    settings_.bmpColorTable = 1;
    chooseFormat("bmp", 8);

    ASSERT_TRUE(convert(input));
    const std::string bmp = readFile(outcome_.outputPath);
    ASSERT_GE(bmp.size(), 54u);
    const auto le32 = [&](size_t at) {
        return uint32_t(uint8_t(bmp[at])) | uint32_t(uint8_t(bmp[at + 1])) << 8 | uint32_t(uint8_t(bmp[at + 2])) << 16 |
               uint32_t(uint8_t(bmp[at + 3])) << 24;
    };
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(le32(2), bmp.size());
    EXPECT_EQ(le32(10), 78u);   // pixel data after six colour entries
    EXPECT_EQ(le32(46), 6u);    // colours used
    EXPECT_EQ(le32(50), 6u);    // colours important
    EXPECT_EQ(bmp.size(), 78u + 32u * 20u);  // rows of 30 bytes padded to 32
    EXPECT_EQ(imageMagickRgb(outcome_.outputPath), netpbmPcxRgb(input));
}

TEST_F(PipelineSave, CompactPaletteBmpWithRunLengthCompressionStaysReadable) {
    PcxPicture picture = pictureOfDepth(8, 30, 20);
    for (size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i] = static_cast<uint32_t>(i / 90);
    const std::string input = writeInput("runs.pcx", encodePcx(picture));
    settings_.bmpColorTable = 1;
    settings_.bmpCompression = 1;
    chooseFormat("bmp", 8);
    ASSERT_TRUE(convert(input));
    EXPECT_EQ(imageMagickRgb(outcome_.outputPath), netpbmPcxRgb(input));
}

TEST_F(PipelineSave, AutomaticDepthFollowsTheLoadedDepth) {
    struct Case {
        int inputDepth;
        const char* extension;
        int savedDepth;
    };
    const Case cases[] = {{1, "png", 1}, {24, "gif", 8}, {24, "jpg", 24}, {1, "dds", 32},
                          {8, "dds", 32}, {24, "dds", 32}, {4, "bmp", 4}, {1, "ppm", 24},
                          // Colour pictures are not made grey by the automatic depth of
                          // writers whose 8 bits are grey levels; PGM is grey by nature.
                          {8, "j2k", 24}, {4, "jp2", 24}, {8, "pgm", 8}, {1, "j2k", 8}};
    for (const Case& c : cases) {
        const std::string input = writeInput("auto.pcx", encodePcx(pictureOfDepth(c.inputDepth, 64, 40)));
        chooseFormat(c.extension);
        ASSERT_TRUE(convert(input)) << c.extension;
        EXPECT_EQ(outcome_.sourceDepth, c.inputDepth);
        EXPECT_EQ(outcome_.writtenDepth, c.savedDepth) << c.extension;
        EXPECT_EQ(savedDepth(outcome_.outputPath), unsigned(c.savedDepth)) << c.extension;
    }
}

TEST_F(PipelineSave, AutomaticDepthUsesTheDepthAsLoadedNotAfterTheSteps) {
    // Greyscale makes 8 bits of a 1-bit picture; PNG's automatic depth still
    // comes from the 1 bit that was loaded.
    settings_.doImageGreyscale = 1;
    const std::string input = writeInput("mono.pcx", encodePcx(pictureOfDepth(1, 64, 40)));
    chooseFormat("png");
    ASSERT_TRUE(convert(input));
    EXPECT_EQ(savedDepth(outcome_.outputPath), 1u);
}

TEST_F(PipelineSave, IconsLargerThan128AreSqueezedToExactly128) {
    chooseFormat("ico");
    ASSERT_TRUE(convert(writeTrueColour("wide.pcx", 300, 200)));
    EXPECT_EQ(outcome_.width, 128);
    EXPECT_EQ(outcome_.height, 128);
    const DecodedSize wide = imageMagickSize(outcome_.outputPath);
    EXPECT_EQ(wide.width, 128);
    EXPECT_EQ(wide.height, 128);

    ASSERT_TRUE(convert(writeTrueColour("small.pcx", 100, 100)));
    EXPECT_EQ(imageMagickSize(outcome_.outputPath).width, 100);
    // Other formats keep large pictures as they are.
    chooseFormat("png");
    ASSERT_TRUE(convert(writeTrueColour("wide.pcx", 300, 200)));
    EXPECT_EQ(imageMagickSize(outcome_.outputPath).width, 300);
}

TEST_F(PipelineSave, ReplacesAReadOnlyOutputOfAnyWriter) {
    for (const char* ext : {"pcx", "png", "psd"}) {
        chooseFormat(ext);
        const std::string output = outputFolder_ + "pic." + ext;
        writeFile(output, "old");
        ::chmod(output.c_str(), 0444);
        // A second name of the old file shows whether it was written in place
        // (root could do that even to a read-only file) or replaced.
        const std::string secondName = outputFolder_ + "old-link";
        fs::create_hard_link(output, secondName);
        ASSERT_TRUE(convert(writeTrueColour("pic.pcx", 64, 40))) << ext;
        EXPECT_EQ(imageMagickSize(output).width, 64) << ext;
        EXPECT_EQ(readFile(secondName), "old") << ext;
        EXPECT_EQ(filesInOutput(), 2u);
        fs::remove(output);
        fs::remove(secondName);
    }
}

TEST_F(PipelineSave, AFailedSaveLeavesTheOlderOutputAndNoTemporaryFile) {
    const std::string input = writeTrueColour("pic.pcx", 400, 300);

    // An output folder whose path runs through a regular file.
    chooseFormat("png");
    writeFile(outputFolder_ + "plain", "a file");
    request_.outputFolder = outputFolder_ + "plain/";
    EXPECT_FALSE(convert(input));
    request_.outputFolder = outputFolder_;
    EXPECT_EQ(readFile(outputFolder_ + "plain"), "a file");
    EXPECT_EQ(filesInOutput(), 1u);
    fs::remove(outputFolder_ + "plain");

    // A name the file system refuses: a folder already has it.
    chooseFormat("bmp");
    fs::create_directory(outputFolder_ + "pic.bmp");
    EXPECT_FALSE(convert(input));
    EXPECT_TRUE(fs::is_directory(outputFolder_ + "pic.bmp"));
    EXPECT_EQ(filesInOutput(), 1u);
    fs::remove(outputFolder_ + "pic.bmp");

    // An output folder that does not exist.
    request_.outputFolder = outputFolder_ + "missing/";
    EXPECT_FALSE(convert(input));
    EXPECT_FALSE(fs::exists(outputFolder_ + "missing"));
    request_.outputFolder = outputFolder_;
}

// Runs the action as a user whom permissions stop and returns its result:
// root passes every permission check, so under root (as CI runs) the action
// runs in a child that has given root up for the user nobody.
int withoutRoot(const std::function<int()>& action) {
    if (::geteuid() != 0) return action();
    const pid_t pid = ::fork();
    if (pid == 0) {
        constexpr uid_t kNobody = 65534;
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(99);
        ::_exit(action());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST_F(PipelineSave, AnOutputFolderWithoutWritePermissionFailsTheFile) {
    const std::string input = writeTrueColour("pic.pcx", 400, 300);
    chooseFormat("png");
    writeFile(outputFolder_ + "pic.png", "older");
    ::chmod(outputFolder_.c_str(), 0555);
    // 0: not converted, because of the folder; 1: converted; 2: another reason.
    const int result = withoutRoot([&] {
        if (convert(input)) return 1;
        return outcome_.reason.find("Permission denied") != std::string::npos ? 0 : 2;
    });
    EXPECT_EQ(result, 0) << "1: converted, 2: failed for another reason, 99: root could not be given up";
    ::chmod(outputFolder_.c_str(), 0755);
    EXPECT_EQ(readFile(outputFolder_ + "pic.png"), "older");
    EXPECT_EQ(filesInOutput(), 1u);
}

// The disk fills up part-way through the file: the limit on file size makes
// every write past it fail as a full disk does.
TEST_F(PipelineSave, AFullDiskLeavesTheOlderOutputUntouched) {
    const std::string input = writeTrueColour("pic.pcx", 400, 300);
    for (const char* ext : {"bmp", "tiff", "png", "pcx", "dds"}) {
        chooseFormat(ext);
        settings_.bmpColorTable = 0;
        const std::string output = outputFolder_ + "pic." + ext;
        writeFile(output, "older output");

        bool converted = true;
        withFileSizeLimit(4096, [&] { converted = convert(input); });

        EXPECT_FALSE(converted) << ext;
        EXPECT_EQ(readFile(output), "older output") << ext;
        EXPECT_EQ(filesInOutput(), 1u) << ext;
        fs::remove(output);
    }
}

TEST_F(PipelineSave, BadInputIsNotConvertedAndWritesNothing) {
    const std::string good = encodePcx(pictureOfDepth(24, 64, 40));
    // A picture whose file is far longer than 20,000 bytes, cut there.
    const std::string large = encodePcx(pictureOfDepth(24, 300, 200));
    ASSERT_GT(large.size(), 40000u);
    std::string huge = good;
    huge[8] = '\x5F', huge[9] = '\xEA', huge[10] = '\x5F', huge[11] = '\xEA';  // 60000 by 60000
    const std::pair<const char*, std::string> inputs[] = {
        {"empty", ""},
        {"header only", good.substr(0, 128)},
        {"truncated", good.substr(0, good.size() / 3)},
        {"cut at 20000 bytes", large.substr(0, 20000)},
        {"last byte missing", good.substr(0, good.size() - 1)},
        {"60000 by 60000", huge},
        {"not a picture", std::string(5000, '\xC1')},
        {"text", "hello, this is not a PCX file\n"},
    };
    chooseFormat("png");
    for (const auto& [what, bytes] : inputs) {
        SCOPED_TRACE(what);
        const std::string input = writeInput("bad.pcx", bytes);
        EXPECT_FALSE(convert(input));
        EXPECT_EQ(filesInOutput(), 0u);
    }
    EXPECT_FALSE(convert(inputFolder_ + "missing.pcx"));
    EXPECT_FALSE(convert(inputFolder_));
    EXPECT_EQ(filesInOutput(), 0u);
}

TEST_F(PipelineSave, APcxCutShortIsNotConvertedAsTruncated) {
    const std::string whole = encodePcx(pictureOfDepth(24, 300, 200));
    for (const size_t cut : {size_t{20000}, whole.size() / 2, whole.size() - 1}) {
        const SourceFile cutShort{writeInput("cut.pcx", whole.substr(0, cut)), ""};
        const ConvertOutcome outcome = convertFile(*plan(), cutShort, sequence_, names_);
        EXPECT_FALSE(outcome.converted) << cut;
        EXPECT_EQ(outcome.reason, "truncated") << cut;
    }
    EXPECT_EQ(filesInOutput(), 0u);
}

TEST_F(PipelineSave, TargetDepthOutsideTheTableFailsTheFile) {
    chooseFormat("png", 7);
    EXPECT_FALSE(convert(writeTrueColour("pic.pcx", 64, 40)));
    EXPECT_EQ(filesInOutput(), 0u);
}

}  // namespace
}  // namespace pixalto::test
