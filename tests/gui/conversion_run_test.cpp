// The desktop's Convert command: its checks, the progress window, the stop
// question and the ended states.
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <filesystem>

#include "config/language_table.h"
#include "core/general_settings.h"
#include "gui/conversion_run/conversion_run.h"
#include "gui/conversion_run/failed_files.h"
#include "gui/file_list/file_list_commands.h"
#include "gui/dialog_flags.h"
#include "services/progress_text.h"
#include "tests/gui/conversion_run_fixture.h"

namespace fs = std::filesystem;

namespace pixalto::test {
namespace {

TEST_F(ConversionRun, ChecksComeInOrderWithTheirMessagesAndStatusTexts) {
    outputFolders->setEditable(true);
    struct Case {
        int files;
        std::string folder;
        std::function<void(ConversionSettings&)> set;
        std::string message;
        std::string status;
    };
    const std::string stopped = "Conversion stopped";
    const std::string missing = path("nowhere");
    const Case cases[] = {
        {0, "", {}, "No input file(s) found. Please, add valid file(s) and try again!", stopped},
        {1, "  ", {}, "The output folder's field is empty. Please, select existed output folder and try again!", stopped},
        {1, missing, {}, fillPlaceholders(languageText("Msg", "Invalid output folder"), missing + "/"), stopped},
        {1, path("out"), [](ConversionSettings& s) { s.doImageResize = 1; s.imageHeight = 5; },
         "Invalid resize width value!", stopped},
        {1, path("out"), [](ConversionSettings& s) { s.doImageResize = 1; s.imageWidth = 5; },
         "Invalid resize height value!", stopped},
        {1, path("out"), [](ConversionSettings& s) { s.doWatermark = 2; s.wmImage = ""; },
         "Selected watermark image is invalid/empty!", "Preparing..."},
        {1, path("out"), [&](ConversionSettings& s) { s.doWatermark = 2; s.wmImage = path("empty.png"); },
         fillPlaceholders(languageText("Msg", "Invalid watermark image"), path("empty.png")), "Preparing..."},
        {1, path("out"), [&](ConversionSettings& s) { s.doWatermark = 2; s.wmImage = path("text.png"); },
         fillPlaceholders(languageText("Msg", "Invalid watermark image"), path("text.png")), "Preparing..."},
    };
    write("empty.png", "");
    write("text.png", "not a picture");
    for (const Case& c : cases) {
        clearRows(ctx);
        choices = DesktopChoices{};
        settings.conversion = ConversionSettings{};
        if (c.set) c.set(settings.conversion);
        queuePictures(c.files);
        typeOutputFolder(c.folder);
        boxes.shown.clear();
        const ConversionRunOutcome outcome = startConversion(ctx, "png");
        EXPECT_FALSE(outcome.started) << c.message;
        ASSERT_EQ(boxes.shown.size(), 1u) << c.message;
        EXPECT_EQ(boxes.shown[0].icon, BoxIcon::Warning);
        EXPECT_EQ(boxes.shown[0].text, c.message);
        EXPECT_EQ(lastStatus(), c.status) << c.message;
        EXPECT_TRUE(outputNames().empty());
    }
}

TEST_F(ConversionRun, AShortRunHidesTheTimeAndEndsComplete) {
    outputFolders->setEditable(true);
    queuePictures(4);
    typeOutputFolder(path("out"));  // no trailing separator
    bool hiddenTime = false;
    int barY = 0;
    WhileConverting closeAtEnd([&](ConversionDialog& d) {
        hiddenTime = d.timeLabel()->isHidden();
        barY = d.bar()->y();
        if (!d.okButton()->isEnabled()) return false;
        EXPECT_EQ(d.fileLabel()->text().toStdString(), "Files converted: 4 of 4");
        EXPECT_EQ(d.bar()->value(), 5);
        EXPECT_EQ(d.windowTitle().toStdString(), "Conversion complete (4/4)");
        EXPECT_TRUE(d.detailsButton()->isHidden());  // nothing failed
        d.okButton()->click();
        return true;
    });
    const ConversionRunOutcome outcome = startConversion(ctx, "png");
    EXPECT_TRUE(outcome.started);
    EXPECT_FALSE(outcome.stopped);
    EXPECT_EQ(outcome.resultCount, 4);
    EXPECT_TRUE(hiddenTime);
    EXPECT_EQ(barY, 50);
    EXPECT_EQ(lastStatus(), "Conversion complete");
    EXPECT_EQ(outputNames(), (std::vector<std::string>{"p10.png", "p11.png", "p12.png", "p13.png"}));
    EXPECT_EQ(choices.request.outputFolder, path("out") + "/");
    EXPECT_EQ(settings.general.recentOutFolders, path("out") + "/");
    // The list is still there for a second run.
    EXPECT_EQ(model->inputs().size(), 4u);
}

TEST_F(ConversionRun, FilesNotConvertedAreListedWithTheirReasonsAfterTheRun) {
    outputFolders->setEditable(true);
    queuePictures(2);
    const std::string broken = write("in/broken.pcx", "not a picture at all");
    add(broken);
    typeOutputFolder(path("out"));
    std::vector<std::string> listed;
    bool detailsHiddenWhileRunning = true;
    WhileConverting closeAtEnd([&](ConversionDialog& d) {
        if (!d.okButton()->isEnabled()) {
            detailsHiddenWhileRunning = detailsHiddenWhileRunning && d.detailsButton()->isHidden();
            return false;
        }
        EXPECT_EQ(d.fileLabel()->text().toStdString(), "Files converted: 2 of 3");
        EXPECT_FALSE(d.detailsButton()->isHidden());
        d.detailsButton()->click();
        auto* window = d.findChild<FailedFilesWindow*>();
        if (window) {
            EXPECT_EQ(window->windowTitle().toStdString(), "Files Not Converted");
            for (int i = 0; i < window->list()->count(); ++i)
                listed.push_back(window->list()->item(i)->text().toStdString());
            window->accept();
        }
        d.okButton()->click();
        return true;
    });
    const ConversionRunOutcome outcome = startConversion(ctx, "png");
    EXPECT_EQ(outcome.resultCount, 2);
    EXPECT_TRUE(detailsHiddenWhileRunning);
    ASSERT_EQ(listed.size(), 1u);
    // the file, then why, as the console says it
    EXPECT_EQ(listed[0].rfind(broken + ": ", 0), 0u) << listed[0];
    EXPECT_GT(listed[0].size(), broken.size() + 2);
}

TEST_F(ConversionRun, TheWindowShowsTimeLeftTitleAndShortenedPaths) {
    ConversionDialog five(nullptr, 5);
    // A tool window with title and close box only (Qt adds the window menu
    // to a close box), blocking no other window.
    EXPECT_EQ(five.windowFlags() & ~Qt::WindowSystemMenuHint, toolWindowFlags());
    EXPECT_FALSE(five.isModal());
    EXPECT_EQ(five.size(), QSize(300, 130));
    EXPECT_FALSE(five.timeLabel()->isHidden());
    EXPECT_EQ(five.timeLabel()->text().toStdString(), "Time Remaining: Unknown");
    EXPECT_EQ(five.bar()->y(), 60);
    EXPECT_EQ(five.bar()->maximum(), 6);

    ConversionDialog ten(nullptr, 10, 0, 1000);
    const std::string longPath = "/home/user/pictures/holidays/2024/" + std::string(40, 'x') + ".pcx";
    WorkerProgress p;
    p.progressIndex = 1;
    p.progressFile = longPath;
    ten.showProgress(p, 1400);
    EXPECT_EQ(ten.timeLabel()->text().toStdString(), "Time Remaining: Unknown");  // nothing finished
    EXPECT_EQ(ten.windowTitle().toStdString(), "Converting (1/10)");
    EXPECT_EQ(ten.fileLabel()->text().toStdString(), shortenPath(longPath, ten.maxChars()));
    EXPECT_LT(ten.fileLabel()->text().size(), static_cast<qsizetype>(longPath.size()));
    EXPECT_EQ(ten.bar()->value(), 1);
}

// The number shown counts the files finished and the one in hand, however
// many threads started files ahead; the time left is the measured pace of
// the finished files (per byte once sizes are known) over what is left.
TEST_F(ConversionRun, TheWindowCountsFinishedFilesAndEstimatesFromTheirPace) {
    struct Case {
        const char* what;
        int32_t total;
        int64_t totalBytes;
        int32_t started;   // the highest entry started
        int32_t finished;
        int64_t finishedBytes;
        int64_t lastFinishedAt;  // the run began at 0
        int64_t now;
        std::string title;
        std::string time;
    };
    const Case cases[] = {
        {"two threads started two, none finished", 12, 0, 2, 0, 0, 0, 300, "Converting (1/12)", "Unknown"},
        {"two threads, one finished", 12, 0, 3, 1, 0, 2000, 2000, "Converting (2/12)", "00:00:22"},
        {"time since the last file counts", 12, 0, 4, 2, 0, 2000, 3000, "Converting (3/12)", "00:00:09"},
        {"one thread, as the file before took", 10, 0, 4, 3, 0, 7500, 7500, "Converting (4/10)", "00:00:17"},
        {"many tiny files at 15,000 a second", 55000, 0, 15002, 15000, 0, 1000, 1000, "Converting (15001/55000)",
         "00:00:02"},
        {"bytes give the pace", 10, 1000, 5, 4, 100, 1000, 1000, "Converting (5/10)", "00:00:09"},
        {"a stopped run shows what it started", 10, 0, 5, 5, 0, 5000, 5000, "Converting (5/10)", "00:00:05"},
    };
    for (const Case& c : cases) {
        ConversionDialog dialog(nullptr, c.total, c.totalBytes, 0);
        WorkerProgress p;
        p.progressIndex = c.started;
        p.progressFile = "/in/a.pcx";
        p.finishedCount = c.finished;
        p.finishedBytes = c.finishedBytes;
        p.lastFinishedAt = c.lastFinishedAt;
        dialog.showProgress(p, c.now);
        EXPECT_EQ(dialog.windowTitle().toStdString(), c.title) << c.what;
        EXPECT_EQ(dialog.timeLabel()->text().toStdString(), "Time Remaining: " + c.time) << c.what;
    }

    // Threads starting further files move nothing until one more finishes.
    ConversionDialog twelve(nullptr, 12, 0, 0);
    WorkerProgress p;
    p.progressIndex = 4;
    p.finishedCount = 2;
    p.lastFinishedAt = 1000;
    twelve.showProgress(p, 1000);
    EXPECT_EQ(twelve.bar()->value(), 3);
    p.progressIndex = 6;
    twelve.showProgress(p, 1200);
    EXPECT_EQ(twelve.windowTitle().toStdString(), "Converting (3/12)");
    EXPECT_EQ(twelve.bar()->value(), 3);
    // An older snapshot moves nothing back.
    p.finishedCount = 1;
    twelve.showProgress(p, 1300);
    EXPECT_EQ(twelve.bar()->value(), 3);
}

TEST_F(ConversionRun, NoToTheStopQuestionGoesOnAndYesEndsStopped) {
    GateNotingBoxes gateBoxes;
    gateBoxes.answers = {false, true};
    ctx.boxes = &gateBoxes;
    outputFolders->setEditable(true);
    queuePictures(40, 900, 700);
    typeOutputFolder(path("out"));
    int asked = 0;
    WhileConverting stopTwice([&](ConversionDialog& d) {
        if (d.okButton()->isEnabled()) {
            EXPECT_EQ(d.fileLabel()->text().toStdString(), "Conversion stopped");
            EXPECT_EQ(d.windowTitle().toStdString().rfind("Conversion stopped (", 0), 0u);
            d.okButton()->click();
            return true;
        }
        if (d.bar()->value() >= 1 + asked * 2 && asked < 2) {
            ++asked;
            d.close();  // the close box
        }
        return false;
    });
    const ConversionRunOutcome outcome = startConversion(ctx, "png");
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(gateBoxes.asked, (std::vector<Question>{Question::BreakConversion, Question::BreakConversion}));
    EXPECT_EQ(gateBoxes.gateClosedWhenAsked, (std::vector<bool>{true, true}));
    EXPECT_FALSE(pauseGateClosed());
    EXPECT_EQ(lastStatus(), "Conversion stopped");
    EXPECT_LT(outcome.resultCount, 40);
    // Only finished outputs, each counted; no temporary file is left.
    const std::vector<std::string> names = outputNames();
    EXPECT_EQ(static_cast<int32_t>(names.size()), outcome.resultCount);
    for (const std::string& name : names) EXPECT_EQ(fs::path(name).extension(), ".png") << name;
}

}  // namespace
}  // namespace pixalto::test
