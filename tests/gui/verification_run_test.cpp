// A verifying run started as the user starts it: the main window's Convert
// with "Verify Outputs" on, the run's writer changing one pixel of one file.
// That file fails its read-back check: the ended progress window counts it,
// Details names it with the console's reason, its output is not published
// and an older file of its name stays; the other files are published.
#include <FreeImage.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/run/run_plan.h"
#include "gui/conversion_run/failed_files.h"
#include "gui/file_list/file_list_commands.h"
#include "tests/gui/conversion_run_fixture.h"
#include "tests/gui/main_window_fixture.h"

namespace fs = std::filesystem;

namespace pixalto::test {
namespace {

// The real writer of the run's format, for the planted one below.
const OutputFormatDescriptor* realFormat = nullptr;
constexpr unsigned kChangedWidth = 21;  // the one picture whose output is changed

// Hands the real writer the picture, the one of kChangedWidth with the
// blue of its top-left pixel one bit off.
bool writeOneFileChanged(Bitmap bitmap, const WriteJob& job) {
    if (bitmap.width() != kChangedWidth) return realFormat->write(std::move(bitmap), job);
    Bitmap copy(FreeImage_Clone(bitmap.get()));
    FreeImage_GetScanLine(copy.get(), static_cast<int>(copy.height()) - 1)[0] ^= 0x08;
    return realFormat->write(std::move(copy), job);
}

class VerificationRun : public MainWindowTest {
protected:
    TempDir dir;
};

TEST_F(VerificationRun, ConvertFailsTheChangedFileAndPublishesTheOthers) {
    settings_.conversion = ConversionSettings{};
    applyDefaults(settings_.conversion, false);
    settings_.conversion.outputFormat = "png";
    settings_.conversion.verifyOutputs = 1;  // Preferences, Advanced, "Verify Outputs"
    MainWindow& w = window();
    w.fileListContext().preparePlan = [](const ConversionSettings& settings, const RunRequest& request) {
        const std::shared_ptr<const RunPlan> prepared = prepareRun(settings, request);
        realFormat = prepared->format;
        static OutputFormatDescriptor changing;
        changing = *prepared->format;
        changing.write = writeOneFileChanged;
        auto planted = std::make_shared<RunPlan>(*prepared);
        planted->format = &changing;
        return std::shared_ptr<const RunPlan>(planted);
    };
    w.show();

    const fs::path in = dir.path() / "in";
    const fs::path out = dir.path() / "out";
    fs::create_directories(in);
    fs::create_directories(out);
    std::vector<std::string> paths;
    for (const auto& [name, width] : {std::pair{"a", 20u}, {"b", kChangedWidth}, {"c", 20u}}) {
        paths.push_back((in / (std::string(name) + ".pcx")).string());
        writeFile(paths.back(), encodePcx(patternPicture(width, 10, 8, 3)));
    }
    writeFile(out / "b.png", "older output");
    w.addPaths(paths);
    QApplication::processEvents();
    flushAddedFiles(w.fileListContext());
    w.outputFolderList()->setEditable(true);
    w.outputFolderList()->setEditText(QString::fromStdString(out.string()));

    std::string files;
    std::string time;
    std::vector<std::string> details;
    WhileConverting readTheEnd([&](ConversionDialog& d) {
        if (!d.okButton()->isEnabled()) return false;
        files = d.fileLabel()->text().toStdString();
        time = d.timeLabel()->isHidden() ? "" : d.timeLabel()->text().toStdString();
        d.detailsButton()->click();
        if (auto* list = d.findChild<FailedFilesWindow*>()) {
            for (int i = 0; i < list->list()->count(); ++i)
                details.push_back(list->list()->item(i)->text().toStdString());
            list->accept();
        }
        d.okButton()->click();
        return true;
    });
    {
        Deadline guard("the verifying run to end", std::chrono::seconds(60));
        w.convertButton()->click();  // returns once the progress window is closed
    }

    EXPECT_EQ(files, "Files converted: 2 of 3");
    EXPECT_EQ(time, "Failed verification: 1");
    EXPECT_EQ(details, (std::vector<std::string>{
                           paths[1] + ": verification failed: 1 of 210 pixels differ, the first at (0,0)"}));
    EXPECT_EQ(readFile((out / "b.png").string()), "older output");
    EXPECT_EQ(fileNamesIn(out), (std::vector<std::string>{"a.png", "b.png", "c.png"}));
    for (const char* name : {"a.png", "c.png"}) {
        Bitmap published(FreeImage_Load(FIF_PNG, (out / name).c_str(), 0));
        ASSERT_TRUE(published) << name;
        EXPECT_EQ(published.width(), 20u) << name;
    }
}

}  // namespace
}  // namespace pixalto::test
