#include "tests/engine/support/engine_fixture.h"

#include <FreeImage.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>

#include "engine/formats/output_format.h"
#include "engine/inputs/input_file_list.h"
#include "engine/run/jobs.h"
#include "engine/run/pipeline.h"

namespace pixalto::test {

std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string commandOutput(const std::string& command, bool evenOnFailure) {
    std::string out;
    if (std::FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r")) {
        char buffer[65536];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
        if (::pclose(pipe) != 0 && !evenOnFailure) out.clear();
    }
    return out;
}

DecodedSize imageMagickSize(const std::string& path, bool graphicsMagick) {
    DecodedSize size;
    const std::string out = commandOutput(std::string(graphicsMagick ? "gm " : "") + "identify -format '%w %h\\n' " +
                                          quoted(path + "[0]"));
    if (std::sscanf(out.c_str(), "%d %d", &size.width, &size.height) != 2) {
        ADD_FAILURE() << (graphicsMagick ? "GraphicsMagick" : "ImageMagick") << " could not read " << path;
        return {};
    }
    return size;
}

std::string imageMagickRgb(const std::string& path, bool graphicsMagick) {
    const std::string rgb =
        graphicsMagick ? commandOutput("gm convert " + quoted(path + "[0]") + " -depth 8 rgb:-")
                       : commandOutput("convert " + quoted(path + "[0]") + " -alpha off -depth 8 rgb:-");
    // Two empty decodings compare equal: a decoder that gives nothing (missing,
    // or unable to read the file) fails the test instead.
    if (rgb.empty()) ADD_FAILURE() << (graphicsMagick ? "GraphicsMagick" : "ImageMagick") << " decoded nothing from " << path;
    return rgb;
}

std::string netpbmPcxRgb(const std::string& path) {
    const std::string ppm = commandOutput("pcxtoppm " + quoted(path));
    int width = 0, height = 0, maxval = 0, used = 0;
    // One blank follows the header.
    if (std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &width, &height, &maxval, &used) != 3 || maxval != 255 ||
        ppm.size() != static_cast<size_t>(used) + 1 + size_t(width) * height * 3) {
        ADD_FAILURE() << "netpbm decoded nothing from " << path;
        return {};
    }
    return ppm.substr(static_cast<size_t>(used) + 1);
}

DecodedSize freeImageSize(const std::string& path) {
    const FREE_IMAGE_FORMAT fif = FreeImage_GetFileType(path.c_str(), 0);
    if (fif == FIF_UNKNOWN) return {};
    FIBITMAP* dib = FreeImage_Load(fif, path.c_str(), 0);
    if (!dib) return {};
    DecodedSize size{static_cast<int>(FreeImage_GetWidth(dib)), static_cast<int>(FreeImage_GetHeight(dib))};
    FreeImage_Unload(dib);
    return size;
}

PcxPicture pictureOfDepth(int depth, unsigned width, unsigned height) {
    const uint8_t bits = depth == 4 || depth == 1 ? 1 : 8;
    const uint8_t planes = depth == 4 ? 4 : depth == 24 ? 3 : 1;
    PcxPicture picture = patternPicture(width, height, bits, planes);
    if (depth == 1) {
        // Black and white, as every reader agrees on for one-bit pictures.
        picture.header.fill(0);
        for (int i = 3; i < 6; ++i) picture.header[i] = 0xFF;
    }
    return picture;
}

void withFileSizeLimit(uint64_t bytes, const std::function<void()>& action) {
    struct rlimit saved {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    struct rlimit small = saved;
    small.rlim_cur = bytes;
    const auto previous = ::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &small);
    action();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, previous);
}

void EngineTest::SetUp() {
    applyDefaults(settings_, true);
    sequence_ = startFileSequence();
    inputFolder_ = (dir_.path() / "in").string() + "/";
    outputFolder_ = (dir_.path() / "out").string() + "/";
    std::filesystem::create_directories(inputFolder_);
    std::filesystem::create_directories(outputFolder_);
    request_.consoleRun = true;
    request_.outputFolder = outputFolder_;
    chooseFormat("png");
}

void EngineTest::chooseFormat(const std::string& extension, int bitDepth) {
    const auto depth = bitDepthSettingOf(extension);
    ASSERT_NE(depth, nullptr) << extension;
    request_.outputExtension = extension;
    settings_.*depth = bitDepth;
}

std::string EngineTest::writeInput(const std::string& relativePath, const std::string& bytes) {
    const std::filesystem::path path = std::filesystem::path(inputFolder_) / relativePath;
    std::filesystem::create_directories(path.parent_path());
    writeFile(path, bytes);
    return path.string();
}

bool EngineTest::convert(const std::string& inputPath) {
    outcome_ = convertFile(*plan(), {inputPath, ""}, sequence_, names_);
    return outcome_.converted;
}

bool EngineTest::queue(const std::string& path) {
    InputIntake intake{inputs_, request_.inputRoot, {}};
    return addInputFile(intake, path);
}

void EngineTest::scanInput() {
    InputIntake intake{inputs_, request_.inputRoot, {}};
    JobControl control;
    runJobAndWait(control, [&intake](JobControl& own) { scanInputFolder(own, intake); });
}

std::thread EngineTest::startWorker(const ConversionFailureHook& onFailure) {
    workerPlan_ = plan();
    control_.setResult(0);
    WorkerOptions options;
    options.onFailure = onFailure;
    return startJob(control_, [this, options](JobControl& own) {
        runConversionWorker(own, *workerPlan_, inputs_, sequence_, options);
    });
}

int32_t EngineTest::runWorker(const ConversionFailureHook& onFailure) {
    startWorker(onFailure).join();
    return control_.snapshot().resultCount;
}

}  // namespace pixalto::test
