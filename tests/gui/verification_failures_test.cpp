// The end of a verifying desktop run whose outputs failed their read-back
// check: the progress window counts them on the line of the time, and
// "Details..." lists them with the reasons the engine gave. The failures
// are real ones: the run's writer hands the real one a picture with one
// pixel changed.
#include <gtest/gtest.h>

#include <FreeImage.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "config/language_table.h"
#include "core/conversion_settings.h"
#include "engine/formats/output_format.h"
#include "engine/inputs/input_file_list.h"
#include "engine/output/output_names.h"
#include "engine/output/verify_output.h"
#include "engine/run/pipeline.h"
#include "engine/run/run_plan.h"
#include "gui/conversion_run/conversion_dialog.h"
#include "gui/conversion_run/failed_files.h"
#include "tests/engine/pcx_samples.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace pixalto::test {
namespace {

// The real writer of the run's format, for the planted one below.
const OutputFormatDescriptor* realFormat = nullptr;

// Hands the real writer a copy whose top-left pixel has one bit changed.
bool writeOnePixelChanged(Bitmap bitmap, const WriteJob& job) {
    Bitmap copy(FreeImage_Clone(bitmap.get()));
    FreeImage_GetScanLine(copy.get(), static_cast<int>(copy.height()) - 1)[0] ^= 0x08;
    return realFormat->write(std::move(copy), job);
}

TEST(VerificationFailures, TheEndedWindowCountsThemAndDetailsListsThem) {
    loadLanguage();
    TempDir dir;
    fs::create_directories(dir / "in");
    fs::create_directories(dir / "out");
    ConversionSettings settings;
    applyDefaults(settings, false);
    settings.verifyOutputs = 1;
    RunRequest request;
    request.outputFolder = (dir / "out").string() + "/";
    request.outputExtension = "png";
    const std::shared_ptr<const RunPlan> plan = prepareRun(settings, request);
    ASSERT_TRUE(plan && plan->format);
    realFormat = plan->format;
    RunPlan planted = *plan;
    OutputFormatDescriptor changing = *plan->format;
    changing.write = writeOnePixelChanged;
    planted.format = &changing;

    // Two files through the changing writer, one through the real one, and
    // one that is no picture: the run's failure hook gets what the worker
    // would hand it.
    struct Input {
        std::string name;
        std::string bytes;
        const RunPlan* plan;
    };
    const std::string picture = encodePcx(patternPicture(20, 10, 8, 3));
    const std::vector<Input> inputs = {{"a.pcx", picture, &planted},
                                       {"b.pcx", picture, plan.get()},
                                       {"c.pcx", picture, &planted},
                                       {"d.pcx", "not a picture", plan.get()}};
    InputFileList list;
    OutputNames names{list};
    const FileSequence sequence = startFileSequence();
    FailedFiles failures;
    int32_t converted = 0;
    for (const Input& input : inputs) {
        const std::string path = (dir / "in" / input.name).string();
        writeFile(path, input.bytes);
        const ConvertOutcome outcome = convertFile(*input.plan, {path, ""}, sequence, names);
        if (outcome.converted) ++converted;
        else failures.add(path, outcome.reason);
    }
    ASSERT_EQ(converted, 1);
    ASSERT_EQ(failures.verificationFailures(), 2u);

    ConversionDialog dialog(nullptr, static_cast<int32_t>(inputs.size()));
    dialog.show();
    EXPECT_TRUE(dialog.timeLabel()->isHidden());  // a short run shows no time left
    dialog.showEnded(false, converted, failures.lines(), failures.verificationFailures());
    EXPECT_EQ(dialog.fileLabel()->text().toStdString(), "Files converted: 1 of 4");
    EXPECT_EQ(dialog.timeLabel()->text().toStdString(), "Failed verification: 2");
    EXPECT_EQ(dialog.timeLabel()->text().toStdString(),
              fillPlaceholders(languageText("Msg", "Files failed verification"), "2"));
    EXPECT_FALSE(dialog.timeLabel()->isHidden());
    ASSERT_FALSE(dialog.detailsButton()->isHidden());

    dialog.detailsButton()->click();
    auto* window = dialog.findChild<FailedFilesWindow*>();
    ASSERT_NE(window, nullptr);
    std::vector<std::string> listed;
    for (int i = 0; i < window->list()->count(); ++i) listed.push_back(window->list()->item(i)->text().toStdString());
    window->accept();
    const std::string failed = ": verification failed: 1 of 200 pixels differ, the first at (0,0)";
    EXPECT_EQ(listed, (std::vector<std::string>{(dir / "in" / "a.pcx").string() + failed,
                                                (dir / "in" / "c.pcx").string() + failed,
                                                (dir / "in" / "d.pcx").string() + ": not a PCX picture"}));
    EXPECT_FALSE(fs::exists(dir / "out" / "a.png"));
    EXPECT_TRUE(fs::exists(dir / "out" / "b.png"));
}

}  // namespace
}  // namespace pixalto::test
