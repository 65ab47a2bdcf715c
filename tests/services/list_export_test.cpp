/*
 * Tests writing a path list as a job on a JobControl: a UTF-8 byte order mark, then each row
 * followed by CRLF. Progress and result counts are updated on the control, and the stop flag and
 * the global pause gate are obeyed. The tests also check how the export file name is chosen, when
 * replacing a file needs a question, and that a written list read back with importListFile adds
 * each path once. The fixture restarts the shared control before each test through setProgress.
 */
#include "services/list_export.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <chrono>
#include <mutex>
#include <thread>

#include "engine/inputs/input_file_list.h"
#include "engine/run/jobs.h"
#include "engine/run/pause_gate.h"
#include "tests/support/test_support.h"

namespace pixalto {
namespace {

namespace fs = std::filesystem;

// This mark is written first, even when no row follows it.
const std::string kBom = "\xEF\xBB\xBF";

class ListExport : public ::testing::Test {
protected:
    void SetUp() override { setProgress(0, 1); }
    // The control restarts, then the result count is set. A run flag of 0 requests a stop, so a
    // writer sees a stopped job from its start.
    void setProgress(int32_t resultCount, int8_t runFlag) {
        control.restart(true);
        control.setResult(resultCount);
        if (runFlag == 0) control.requestStop();
    }
    WorkerProgress progress() const { return control.snapshot(); }
    test::TempDir dir;
    JobControl control;
};

TEST_F(ListExport, WritesTheRowsWithByteOrderMarkAndCrLfAfterEach) {
    const std::string path = (dir / "list.txt").string();
    test::writeFile(path, "an older, longer list that is replaced");
    setProgress(4, 1);
    const std::vector<std::string> rows = {"/p/a.pcx", "/p/sub dir/b \xC3\xA9.pcx", "/p/c.pcx"};
    // The return value is the rows written, 3, and the result count rises from 4 to 7.
    EXPECT_EQ(writeListFile(control, rows, path), 3);
    EXPECT_EQ(test::readFile(path), kBom + "/p/a.pcx\r\n/p/sub dir/b \xC3\xA9.pcx\r\n/p/c.pcx\r\n");
    EXPECT_EQ(progress().progressIndex, 3);
    EXPECT_EQ(progress().resultCount, 7);  // added to what was there
    // The older file is replaced in place, leaving a single entry in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST_F(ListExport, AStoppedExportKeepsTheByteOrderMarkAndNoRows) {
    const std::string path = (dir / "list.txt").string();
    setProgress(0, 0);
    // Because the job is stopped beforehand, only the mark is written and no row is counted.
    EXPECT_EQ(writeListFile(control, {"/p/a.pcx", "/p/b.pcx"}, path), 0);
    EXPECT_EQ(test::readFile(path), kBom);
    EXPECT_EQ(progress().progressIndex, 0);
    EXPECT_EQ(progress().resultCount, 0);
}

TEST_F(ListExport, AFileThatCannotBeWrittenCountsNothing) {
    const std::string path = (dir / "missing" / "list.txt").string();
    // The missing folder is not created, and nothing is counted.
    EXPECT_EQ(writeListFile(control, {"/p/a.pcx"}, path), 0);
    EXPECT_EQ(progress().resultCount, 0);
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

TEST_F(ListExport, RunsAsAJobBody) {
    const std::string path = (dir / "job.lst").string();
    const std::vector<std::string> rows = {"/x/1.pcx", "/x/2.pcx"};
    setProgress(0, 0);  // the job's start lets it go on
    startJob(control, [&](JobControl& own) { writeListFile(own, rows, path); }).join();
    EXPECT_EQ(test::readFile(path), kBom + "/x/1.pcx\r\n/x/2.pcx\r\n");
    EXPECT_EQ(progress().resultCount, 2);
}

TEST_F(ListExport, ChoosesTheNameAndAsksOnlyBeforeReplacingContent) {
    // ".txt" is added only when the name has no extension. The dot in "/d.x" belongs to a folder,
    // not to the name.
    EXPECT_EQ(exportFileName("/d/list"), "/d/list.txt");
    EXPECT_EQ(exportFileName("/d/list.lst"), "/d/list.lst");
    EXPECT_EQ(exportFileName("/d.x/list"), "/d.x/list.txt");
    const std::string path = (dir / "list.txt").string();
    // A missing or empty file needs no question, and only a file with content does.
    EXPECT_FALSE(exportNeedsOverwriteQuestion(path));
    test::writeFile(path, "");
    EXPECT_FALSE(exportNeedsOverwriteQuestion(path));
    test::writeFile(path, "x");
    EXPECT_TRUE(exportNeedsOverwriteQuestion(path));
}

TEST_F(ListExport, AnExportedListImportsEveryPathOnce) {
    std::vector<std::string> rows;
    for (const char* name : {"a.pcx", "sub dir/b \xC3\xA9.pcx", "c.PCX"}) {
        fs::create_directories((dir / name).parent_path());
        test::writeFile(dir / name, "not empty");
        rows.push_back((dir / name).string());
    }
    const std::string list = (dir / "list.txt").string();
    ASSERT_EQ(writeListFile(control, rows, list), 3);

    InputFileList inputs;
    InputIntake intake{inputs, {}, {}};
    const JobBody import = [&](JobControl& own) { importListFile(own, intake, list); };
    setProgress(0, 1);
    startJob(control, import).join();
    EXPECT_EQ(progress().resultCount, 3);
    ASSERT_EQ(inputs.size(), 3u);
    std::vector<std::string> imported;
    for (const InputFileEntry* entry : inputs.entries()) imported.push_back(entry->path);
    // Imported paths keep the order of the written rows.
    EXPECT_EQ(imported, rows);

    // Imported again into the same list: every path is there already.
    setProgress(0, 1);
    startJob(control, import).join();
    // The result was reset to 0, and the second import adds nothing because every path is already
    // in the list.
    EXPECT_EQ(progress().resultCount, 0);
    EXPECT_EQ(inputs.size(), 3u);
}

TEST_F(ListExport, WaitsWhileThePauseGateIsClosed) {
    const std::string path = (dir / "list.txt").string();
    // The gate is closed before the writer starts and is opened again below, so later tests start
    // with it open.
    closePauseGate();
    std::thread job([&] { writeListFile(control, {"/p/a.pcx", "/p/b.pcx"}, path); });
    // For 150 ms the writer must neither create the file nor advance progress while the gate is
    // closed.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(progress().progressIndex, 0);
    openPauseGate();
    job.join();
    EXPECT_EQ(test::readFile(path), kBom + "/p/a.pcx\r\n/p/b.pcx\r\n");
}

}  // namespace
}  // namespace pixalto
