// Importing and exporting the list under the list-job progress window.
#include <QApplication>
#include <filesystem>

#include "config/message_boxes.h"
#include "engine/inputs/input_file_list.h"
#include "engine/run/pause_gate.h"
#include "gui/file_list/file_list_commands.h"
#include "gui/list_jobs/list_jobs.h"
#include "tests/gui/file_list_fixture.h"

namespace pixalto::test {
namespace {

const std::string kBom = "\xEF\xBB\xBF";

class ListJobs : public FileListTest {
protected:
    std::vector<std::string> addPictures(const std::vector<std::string>& names) {
        std::vector<std::string> paths;
        for (const std::string& n : names) {
            paths.push_back(write(n));
            EXPECT_TRUE(add(paths.back()));
        }
        flushAddedFiles(ctx);
        return paths;
    }
    void startNewList() {
        clearRows(ctx);
        choices = DesktopChoices{};
    }
};

TEST_F(ListJobs, ExportThenNewThenImportGivesTheSameRows) {
    const auto added = addPictures({"b.pcx", "a b/c \xC3\xA9.pcx", "a.PCX"});
    write("sub/d.pcx");
    write("sub/e.pcx");
    ASSERT_TRUE(add(path("sub/d.pcx")));
    flushAddedFiles(ctx);
    const std::vector<std::string> before = rows();
    ASSERT_EQ(before.size(), 4u);

    ProgressWindowWatcher watcher;
    choosers.save = {path("saved")};
    ASSERT_TRUE(exportList(ctx));
    EXPECT_EQ(lastStatus(), "Export complete, entries saved: 4");
    std::string expectedFile = kBom;
    for (const std::string& r : before) expectedFile += r + "\r\n";
    EXPECT_EQ(readFile(path("saved.txt")), expectedFile);  // ".txt" added to a name without one

    startNewList();
    EXPECT_TRUE(rows().empty());
    choosers.file = {path("saved.txt")};
    ASSERT_TRUE(importList(ctx));
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(queued(), before);
    EXPECT_EQ(lastStatus(), "Import complete, new files added: 4");
    EXPECT_EQ(choices.request.inputPath, path("saved.txt"));

    // Imported again into the same list: nothing new.
    choosers.file = {path("saved.txt")};
    ASSERT_TRUE(importList(ctx));
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(lastStatus(), "Import complete, new files added: 0");

    EXPECT_EQ(watcher.titles, (std::vector<std::string>{"Exporting", "Importing", "Importing"}));
    EXPECT_EQ(watcher.maxima, (std::vector<int>{4, 5, 5}));  // rows; line feeds + 1
    EXPECT_EQ(watcher.finalValues, (std::vector<int>{4, 5, 5}));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ListJobs, TheDialogsOfferListFilesNextToTheLastListUsed) {
    addPictures({"a.pcx"});
    choices.request.inputPath = path("lists/old.lst");
    choosers.save = {""};
    EXPECT_FALSE(exportList(ctx));
    choosers.file = {""};
    EXPECT_FALSE(importList(ctx));
    ASSERT_EQ(choosers.opened.size(), 2u);
    EXPECT_EQ(choosers.opened[0].title, "Export Input Files");
    EXPECT_EQ(choosers.opened[1].title, "Import Input Files From A List");
    for (const auto& opened : choosers.opened) {
        EXPECT_EQ(opened.start, path("lists/list.txt"));
        ASSERT_EQ(opened.filters.size(), 2u);
        EXPECT_EQ(qtFilterText(opened.filters[0]).toStdString(), "Text Files (*.txt *.lst)");
        EXPECT_EQ(qtFilterText(opened.filters[1]).toStdString(), "All Files (*.*)");
    }
    EXPECT_TRUE(statusTexts.empty());
}

TEST_F(ListJobs, ImportAddsToTheRowsAndCountsOnlyWhatExists) {
    const auto kept = addPictures({"kept.pcx"});
    write("folder/1.pcx");
    write("folder/2.pcx");
    write("folder/deeper/3.pcx");
    const std::string one = write("one.pcx");
    const std::string list = write("list.lst", "\r\n   " + one + "  \r\n" + path("missing.pcx") + "\n\n" +
                                                   path("folder") + "\r\n" + kept[0] + "\n" + path("notes.txt"));
    ProgressWindowWatcher watcher;
    choosers.file = {list};
    ASSERT_TRUE(importList(ctx));
    EXPECT_EQ(rows(), (std::vector<std::string>{kept[0], one, path("folder/1.pcx"), path("folder/2.pcx"),
                                                path("folder/deeper/3.pcx")}));
    EXPECT_EQ(lastStatus(), "Import complete, new files added: 4");
    EXPECT_EQ(watcher.maxima, std::vector<int>{7});  // line feeds + 1
}

TEST_F(ListJobs, AnEmptyListFileOrAnEmptyFileListDoesNothing) {
    const std::string empty = write("empty.txt", "");
    choosers.file = {empty};
    EXPECT_FALSE(importList(ctx));
    EXPECT_EQ(choices.request.inputPath, "");
    EXPECT_FALSE(exportList(ctx));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "No input file(s) found. Please, add valid file(s) and try again!");
    EXPECT_EQ(boxes.shown[0].icon, BoxIcon::Warning);
    EXPECT_EQ(choosers.opened.size(), 1u);  // the export opened no dialog
    EXPECT_TRUE(statusTexts.empty());
}

TEST_F(ListJobs, ExportingOverANonEmptyFileAsksFirst) {
    const auto added = addPictures({"a.pcx"});
    const std::string old = write("old.lst", "keep me");
    const std::string blank = write("blank.txt", "");
    boxes.answers = {false, true};
    choosers.save = {old, old, blank};
    EXPECT_FALSE(exportList(ctx));  // No: nothing written
    EXPECT_EQ(readFile(old), "keep me");
    EXPECT_TRUE(exportList(ctx));  // Yes
    EXPECT_EQ(readFile(old), kBom + added[0] + "\r\n");
    EXPECT_TRUE(exportList(ctx));  // an empty file is replaced without asking
    EXPECT_EQ(readFile(blank), kBom + added[0] + "\r\n");
    EXPECT_EQ(boxes.asked, (std::vector<Question>{Question::OverwriteFile, Question::OverwriteFile}));
}

TEST_F(ListJobs, AnExportThatCannotBeWrittenSaysSo) {
    addPictures({"a.pcx"});
    choosers.save = {path("no such folder/list.txt")};
    EXPECT_FALSE(exportList(ctx));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].icon, BoxIcon::Error);
    EXPECT_EQ(boxes.shown[0].text, "Unable to save the file: " + path("no such folder/list.txt") + "!");
}

TEST_F(ListJobs, StoppingAnExportOrImportWithYesReportsTheStop) {
    addPictures({"a.pcx", "b.pcx"});
    ProgressWindowWatcher watcher;
    watcher.closeEach = true;
    boxes.answers = {true};
    // Held at the gate before the first row until the question is answered.
    closePauseGate();
    choosers.save = {path("stopped.txt")};
    EXPECT_FALSE(exportList(ctx));
    EXPECT_EQ(lastStatus(), "Export stopped");
    EXPECT_EQ(readFile(path("stopped.txt")), kBom);
    EXPECT_EQ(boxes.asked, std::vector<Question>{Question::BreakExport});

    const std::string list = write("list.txt", path("a.pcx") + "\n" + write("c.pcx") + "\n");
    boxes.answers = {true};
    closePauseGate();
    choosers.file = {list};
    EXPECT_TRUE(importList(ctx));
    EXPECT_EQ(lastStatus(), "Import stopped");
    EXPECT_EQ(rows().size(), 2u);  // c.pcx never came
    EXPECT_EQ(boxes.asked, (std::vector<Question>{Question::BreakExport, Question::BreakImport}));
    EXPECT_FALSE(pauseGateClosed());

    // Answered No, the export runs to its end.
    boxes.answers = {false};
    choosers.save = {path("whole.txt")};
    EXPECT_TRUE(exportList(ctx));
    EXPECT_EQ(lastStatus(), "Export complete, entries saved: 2");
}

}  // namespace
}  // namespace pixalto::test
