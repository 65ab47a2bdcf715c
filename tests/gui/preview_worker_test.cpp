// The preview's "after" is what the output holds: for a lossless output the
// finished picture is shown without reading the output back (and ahead of
// its size), and it must be the very pixels the output's bytes read back as;
// a lossy output is read back. The size shown is the output's byte count.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "config/language_table.h"
#include "core/conversion_settings.h"
#include "engine/formats/output_format.h"
#include "engine/run/preview_conversion.h"
#include "gui/preview/preview_worker.h"
#include "tests/engine/pcx_samples.h"
#include "tests/support/test_support.h"

namespace pixalto::test {
namespace {

struct ShownCase {
    std::string extension;
    int bitDepth = 0;     // 0: automatic
    uint8_t planes = 3;   // of the 8-bit PCX source: 1 (palette) or 3
    int early = -1;       // the "after" sent ahead of its size (1) or not (0); -1: either
};

std::vector<ShownCase> shownCases() {
    std::vector<ShownCase> cases;
    for (const std::string& extension : outputExtensions()) cases.push_back({extension});
    cases.push_back({"png", 0, 3, 1});
    cases.push_back({"png", 8, 1, 1});
    cases.push_back({"jpg", 0, 3, 0});
    cases.push_back({"png", 48, 3, 0});  // of another type than a plain picture: read back
    cases.push_back({"j2k", 0, 3, 0});   // loses detail unmarked
    cases.push_back({"bmp", 32});
    cases.push_back({"gif", 8});
    cases.push_back({"tga", 32});
    cases.push_back({"pcx", 0, 1});
    cases.push_back({"tiff", 8, 1});
    return cases;
}

// Every result the worker delivers for one request, up to the complete one.
std::vector<std::shared_ptr<const PreviewResult>> resultsOf(PreviewWorker& worker, PreviewRequest request) {
    std::vector<std::shared_ptr<const PreviewResult>> results;
    QEventLoop loop;
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    const auto connection = QObject::connect(&worker, &PreviewWorker::finished, &loop,
                                             [&](std::shared_ptr<const PreviewResult> result) {
                                                 results.push_back(result);
                                                 if (result->stage == PreviewResult::Stage::Complete) loop.quit();
                                             });
    worker.request(std::move(request));
    loop.exec();
    QObject::disconnect(connection);
    return results;
}

TEST(PreviewWorkerTest, TheAfterIsWhatTheOutputReadsBackAs) {
    loadLanguage();
    TempDir dir;
    PreviewWorker worker;
    int number = 0;
    for (const ShownCase& c : shownCases()) {
        SCOPED_TRACE(c.extension + " at " + std::to_string(c.bitDepth));
        // A new file each time: its "before" is read beside the conversion.
        // (Icons are square.)
        const std::filesystem::path input = dir / ("p" + std::to_string(++number) + ".pcx");
        const unsigned width = 61, height = c.extension == "ico" ? 61 : 37;
        writeFile(input, encodePcx(patternPicture(width, height, 8, c.planes)));
        ConversionSettings settings;
        applyDefaults(settings, false);
        if (c.bitDepth) settings.*bitDepthSettingOf(c.extension) = c.bitDepth;
        RunRequest request;
        request.outputExtension = c.extension;
        request.outputFolder = dir.str() + "/out/";
        const auto plan = prepareRun(settings, request);
        SourceFile source;
        source.path = input.string();

        const auto results = resultsOf(worker, {plan, source, startFileSequence()});
        ASSERT_FALSE(results.empty());
        const PreviewResult& done = *results.back();
        ASSERT_EQ(done.stage, PreviewResult::Stage::Complete);
        ASSERT_TRUE(done.outcome.converted) << done.outcome.reason;
        EXPECT_EQ(done.before.size(), QSize(static_cast<int>(width), static_cast<int>(height)));
        int early = 0;
        for (const auto& result : results) early += result->stage == PreviewResult::Stage::After;
        if (c.early >= 0) {
            EXPECT_EQ(early, c.early);
        }

        // The output's bytes, as the run writes them, read back (the
        // conversion into memory's own reading, checked against the run's
        // files by the engine's tests).
        const MemoryConversion output = convertIntoMemory(*plan, source, startFileSequence());
        ASSERT_TRUE(output.outcome.converted);
        EXPECT_EQ(done.encodedBytes, output.encoded.size());
        const QImage readBack = imageOfPicture(output.decoded);
        ASSERT_FALSE(readBack.isNull());
        EXPECT_TRUE(done.after == readBack) << "the preview shows other pixels than the output holds";
    }
}

// The default settings' plan for the format; flipped: with a step that
// changes the picture it is given.
std::shared_ptr<const RunPlan> planFor(const std::string& extension, const TempDir& dir, bool flipped = false) {
    ConversionSettings settings;
    applyDefaults(settings, false);
    settings.doImageFlipHorizontal = flipped ? 1 : 0;
    RunRequest request;
    request.outputExtension = extension;
    request.outputFolder = dir.str() + "/out/";
    return prepareRun(settings, request);
}

// The picture written as a PCX file in the folder, as a source to preview.
SourceFile writtenSource(const TempDir& dir, const char* name, const PcxPicture& picture) {
    writeFile(dir / name, encodePcx(picture));
    SourceFile source;
    source.path = (dir / name).string();
    return source;
}

int stagesOf(const std::vector<std::shared_ptr<const PreviewResult>>& results, PreviewResult::Stage stage) {
    int count = 0;
    for (const auto& result : results) count += result->stage == stage;
    return count;
}

// The source read for the selected file serves every later conversion of
// it: the file is not read again (a picture put in its place meanwhile is
// not seen) until another file has been asked for.
TEST(PreviewWorkerTest, TheSelectedFilesSourceIsReadOnce) {
    loadLanguage();
    TempDir dir;
    PreviewWorker worker;
    const std::filesystem::path first = dir / "first.pcx";
    const std::filesystem::path other = dir / "other.pcx";
    writeFile(first, encodePcx(patternPicture(61, 37, 8, 3)));
    writeFile(other, encodePcx(patternPicture(20, 10, 8, 1)));
    SourceFile source;
    source.path = first.string();
    SourceFile otherSource;
    otherSource.path = other.string();

    const auto read = resultsOf(worker, {planFor("png", dir), source, startFileSequence()});
    ASSERT_FALSE(read.empty());
    EXPECT_EQ(stagesOf(read, PreviewResult::Stage::Before), 1);
    writeFile(first, encodePcx(patternPicture(30, 50, 8, 1)));
    struct Step {
        const char* what;
        const SourceFile* file;
        const char* extension;
        QSize shown;  // the "before" and the "after" (no step changes the size)
        int beforesAhead;
    };
    const Step steps[] = {
        {"the settings changed", &source, "jpg", {61, 37}, 0},
        {"the same again", &source, "bmp", {61, 37}, 0},
        {"another file", &otherSource, "png", {20, 10}, 1},
        {"back to the first, read anew", &source, "png", {30, 50}, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const auto results = resultsOf(worker, {planFor(step.extension, dir), *step.file, startFileSequence()});
        ASSERT_FALSE(results.empty());
        const PreviewResult& done = *results.back();
        ASSERT_TRUE(done.outcome.converted) << done.outcome.reason;
        EXPECT_EQ(done.before.size(), step.shown);
        EXPECT_EQ(done.after.size(), step.shown);
        EXPECT_EQ(stagesOf(results, PreviewResult::Stage::Before), step.beforesAhead);
    }
}

// Between changes of settings the worker copies the kept source ahead for
// the next conversion, which changes that copy (the flip): each "after" is
// still the one of the file converted anew, however many changes come.
TEST(PreviewWorkerTest, CopiesMadeAheadConvertAsTheFile) {
    loadLanguage();
    TempDir dir;
    const SourceFile source = writtenSource(dir, "p.pcx", patternPicture(45, 33, 8, 3));
    PreviewWorker worker;
    for (const char* extension : {"png", "jpg", "jpg", "bmp", "png"}) {
        SCOPED_TRACE(extension);
        const auto plan = planFor(extension, dir, true);
        const auto results = resultsOf(worker, {plan, source, startFileSequence()});
        ASSERT_FALSE(results.empty());
        const PreviewResult& done = *results.back();
        ASSERT_TRUE(done.outcome.converted) << done.outcome.reason;
        const MemoryConversion output = convertIntoMemory(*plan, source, startFileSequence());
        ASSERT_TRUE(output.outcome.converted);
        EXPECT_TRUE(done.after == imageOfPicture(output.decoded)) << "not the file's conversion";
        // Long enough for the copy of the next conversion to be made.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }
}

// The "before" of a newly selected file, made from its rows as they are
// decoded or from the whole picture, is the picture read, and its first
// conversion (of a copy made beside the decoding, changed by the flip) the
// file's; a file cut short has neither, and says so.
TEST(PreviewWorkerTest, TheBeforeIsThePictureRead) {
    loadLanguage();
    TempDir dir;
    struct BeforeCase {
        const char* what;
        uint8_t planes;
        unsigned height;
        bool cut;
    };
    const BeforeCase cases[] = {
        {"24 bits, rows in several blocks", 3, 150, false},
        {"24 bits, one block", 3, 9, false},
        {"8 bits with a colour table", 1, 150, false},
        {"32 bits", 4, 30, false},
        {"24 bits, cut short", 3, 150, true},
    };
    PreviewWorker worker;
    int number = 0;
    for (const BeforeCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "b" + std::to_string(++number) + ".pcx";
        std::string bytes = encodePcx(patternPicture(70, c.height, 8, c.planes));
        if (c.cut) bytes.resize(bytes.size() * 2 / 3);
        writeFile(dir / name, bytes);
        SourceFile source;
        source.path = (dir / name).string();
        const auto plan = planFor("jpg", dir, true);
        const auto results = resultsOf(worker, {plan, source, startFileSequence()});
        ASSERT_FALSE(results.empty());
        const PreviewResult& done = *results.back();
        if (c.cut) {
            EXPECT_FALSE(done.outcome.converted);
            EXPECT_EQ(done.outcome.reason, "truncated");
            EXPECT_TRUE(done.before.isNull());
            continue;
        }
        ASSERT_TRUE(done.outcome.converted) << done.outcome.reason;
        const QImage read = imageOfPicture(loadSource(source).picture);
        ASSERT_FALSE(read.isNull());
        EXPECT_TRUE(done.before == read) << "the before is not the picture read";
        EXPECT_EQ(done.beforeReduced.size(), read.size());
        const MemoryConversion output = convertIntoMemory(*plan, source, startFileSequence());
        ASSERT_TRUE(output.outcome.converted);
        EXPECT_EQ(done.encodedBytes, output.encoded.size());
        EXPECT_TRUE(done.after == imageOfPicture(output.decoded)) << "not the file's conversion";
    }
}

// A conversion of a source read before gives the bytes of one that reads
// the file, and leaves the kept source as it was for the next one.
TEST(PreviewWorkerTest, AKeptSourceConvertsToTheBytesOfTheFile) {
    loadLanguage();
    TempDir dir;
    const SourceFile source = writtenSource(dir, "p.pcx", patternPicture(45, 33, 8, 1));
    const LoadedSource kept = loadSource(source);
    ASSERT_TRUE(kept.picture);
    const std::vector<uint8_t> keptBits(FreeImage_GetBits(kept.picture.get()),
                                        FreeImage_GetBits(kept.picture.get()) +
                                            FreeImage_GetPitch(kept.picture.get()) * kept.picture.height());
    for (const char* extension : {"png", "jpg", "gif", "tga"}) {
        SCOPED_TRACE(extension);
        const auto plan = planFor(extension, dir, true);
        MemoryConversionUse use;
        use.source = &kept;
        const MemoryConversion fromKept = convertIntoMemory(*plan, source, startFileSequence(), use);
        const MemoryConversion fromFile = convertIntoMemory(*plan, source, startFileSequence());
        ASSERT_TRUE(fromKept.outcome.converted) << fromKept.outcome.reason;
        EXPECT_EQ(fromKept.encoded, fromFile.encoded);
        EXPECT_EQ(fromKept.outcome.sourceDepth, fromFile.outcome.sourceDepth);
        EXPECT_EQ(fromKept.outcome.sourceHeader.has_value(), fromFile.outcome.sourceHeader.has_value());
        EXPECT_EQ(std::vector<uint8_t>(FreeImage_GetBits(kept.picture.get()),
                                       FreeImage_GetBits(kept.picture.get()) + keptBits.size()),
                  keptBits);
    }
}

}  // namespace
}  // namespace pixalto::test
