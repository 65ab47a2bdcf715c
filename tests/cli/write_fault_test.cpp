// Outputs changed on their way to the disk (a preloaded library alters one
// byte of one file's writes): a run that verifies fails that file with its
// reason, publishes nothing of it, and writes every other output as a clean
// run does; a run that does not verify publishes the changed file, which
// shows the fault is real.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "engine/formats/output_format.h"
#include "tests/engine/pcx_samples.h"
#include "tests/support/test_support.h"

namespace pixalto {
namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> filesIn(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = test::readFile(entry.path());
    return files;
}

class WriteFault : public ::testing::Test {
protected:
    void SetUp() override {
#ifndef PIXALTO_WRITE_FAULT
        GTEST_SKIP() << "a sanitizer build cannot preload the fault library";
#endif
        fs::create_directories(dir_ / "in");
        test::writeFile(dir_ / "in" / "grey.pcx", test::encodePcx(test::patternPicture(64, 48, 8, 1)));
        test::writeFile(dir_ / "in" / "true.pcx", test::encodePcx(test::patternPicture(64, 48, 8, 3)));
        test::writeFile(dir_ / "in" / "mono.pcx", test::encodePcx(test::patternPicture(64, 48, 1, 1)));
    }

    // Runs the inputs to format into a fresh folder named name, with the
    // fault library when faulty; gives the run's stderr.
    std::string run(const std::string& name, const std::string& format, bool verify, bool faulty) {
        const fs::path out = dir_ / name;
        fs::create_directories(out);
        test::RunOptions options;
        options.env["PIXALTO_THREADS"] = "1";
#ifdef PIXALTO_WRITE_FAULT
        if (faulty) {
            options.env["LD_PRELOAD"] = PIXALTO_WRITE_FAULT;
            options.env["PIXALTO_FAULT_FOLDER"] = out.string() + "/";
            options.env["PIXALTO_FAULT_NOTE"] = (dir_ / (name + ".fault")).string();
        }
#endif
        std::vector<std::string> args{"-q", "-i", (dir_ / "in").string() + "/", "-o", out.string() + "/", "-c", format};
        if (verify) args.push_back("--verify");
        const test::RunResult result = test::runPixalto(args, options);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        if (!faulty) {
            EXPECT_EQ(result.err, "");
        }
        return result.err;
    }

    bool faulted(const std::string& name) const { return fs::exists(dir_ / (name + ".fault")); }

    test::TempDir dir_;
};

TEST_F(WriteFault, AVerifyingRunFailsTheChangedFileOfEveryFormatAndPublishesTheOthersWhole) {
    for (const OutputFormatDescriptor* format : outputFormats()) {
        const std::string ext = format->extension;
        SCOPED_TRACE(ext);
        run("clean-" + ext, ext, true, false);
        const std::string err = run("faulty-" + ext, ext, true, true);
        ASSERT_TRUE(faulted("faulty-" + ext)) << "no write was changed";
        const std::map<std::string, std::string> clean = filesIn(dir_ / ("clean-" + ext));
        std::map<std::string, std::string> published = filesIn(dir_ / ("faulty-" + ext));
        ASSERT_EQ(clean.size(), 3u);

        // One reason, on the file whose write was changed.
        const size_t reason = err.find(": verification failed: ");
        ASSERT_NE(reason, std::string::npos) << err;
        EXPECT_EQ(err.find(": verification failed: ", reason + 1), std::string::npos) << err;
        const size_t nameStart = err.rfind('/', reason) + 1;
        const std::string failed = fs::path(err.substr(nameStart, reason - nameStart)).stem().string() + "." + ext;
        EXPECT_EQ(published.count(failed), 0u) << failed;

        // Nothing else in the folder, and the others as the clean run wrote them.
        EXPECT_EQ(published.size(), 2u);
        for (const auto& [name, bytes] : published) {
            ASSERT_EQ(clean.count(name), 1u) << name;
            EXPECT_TRUE(bytes == clean.at(name)) << name;
        }
    }
}

TEST_F(WriteFault, WithoutVerificationTheChangedFileIsPublished) {
    run("clean", "bmp", false, false);
    run("faulty", "bmp", false, true);
    ASSERT_TRUE(faulted("faulty"));
    const std::map<std::string, std::string> clean = filesIn(dir_ / "clean");
    const std::map<std::string, std::string> published = filesIn(dir_ / "faulty");
    ASSERT_EQ(published.size(), clean.size());
    int changed = 0;
    for (const auto& [name, bytes] : published) changed += bytes != clean.at(name) ? 1 : 0;
    EXPECT_EQ(changed, 1);
}

}  // namespace
}  // namespace pixalto
