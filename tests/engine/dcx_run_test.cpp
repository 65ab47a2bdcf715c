// Multi-page (DCX) inputs in a run: each page converted to an output of its
// own, named with its page and counted as a file; the naming pass of shards
// and the journal tell the pages apart.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/inputs/input_file_list.h"
#include "engine/naming/filename_mask.h"
#include "engine/run/file_selection.h"
#include "engine/run/jobs.h"
#include "engine/run/journal.h"
#include "tests/engine/support/engine_fixture.h"

namespace fs = std::filesystem;

namespace pixalto::test {
namespace {

TEST(PageNames, TheMaskNamesThePageOrTheNameGetsItsMark) {
    struct Case {
        const char* mask;
        int32_t page, pageCount;
        const char* expected;
    };
    const Case cases[] = {
        {"%filename%.%ext%", 1, 3, "fax-p2.png"},         // no placeholder: the mark before the extension
        {"%filename%", 0, 2, "fax-p1"},                   // no extension: the mark at the end
        {"out.d/%filename%", 0, 2, "out.d/fax-p1"},       // a dot in a folder is no extension
        {"%FILENAME%_%Page%.%ext%", 2, 3, "fax_3.png"},   // any letter case, no mark besides
        {"%filename%.%ext%", 0, 1, "fax.png"},            // one page: the plain name
        {"%filename%_%page%.%ext%", 0, 1, "fax_.png"},    // one page has no page number
        {"%filename%_%page%.%ext%", 0, 0, "fax_.png"},    // nor has a PCX input
    };
    for (const Case& c : cases) {
        const FileNaming naming{"/in/fax.dcx", "png", 8, 1, 1, 1, 1, 1, c.page, c.pageCount};
        EXPECT_EQ(expandFilenameMask(c.mask, naming, 0), c.expected) << c.mask << " page " << c.page;
    }
}

class DcxRun : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        chooseFormat("png");
    }
    void TearDown() override {
        ::unsetenv("PIXALTO_THREADS");
        EngineTest::TearDown();
    }

    // Pages of other sizes and kinds.
    const std::vector<std::string> pages_ = {encodePcx(patternPicture(13, 7, 8, 3)),
                                             encodePcx(patternPicture(9, 5, 1, 1)),
                                             encodePcx(patternPicture(20, 3, 8, 1))};

    // The inputs of most tests: a PCX file, a three-page and a one-page DCX.
    void queueMixedSet() {
        queue(writeInput("plain.pcx", pages_[2]));
        queue(writeInput("fax.dcx", encodeDcx(pages_)));
        queue(writeInput("one.dcx", encodeDcx({pages_[1]})));
    }

    // The output holds the pixels of the PCX file, as outside decoders read both.
    void expectPixelsOf(const std::string& output, const std::string& pcx) {
        const std::string alone = (dir_.path() / "alone.pcx").string();
        writeFile(alone, pcx);
        const std::string expected = netpbmPcxRgb(alone);
        ASSERT_FALSE(expected.empty());
        EXPECT_TRUE(imageMagickRgb(outputFolder_ + output) == expected) << output;
    }

    std::set<std::string> outputs() const {
        std::set<std::string> names;
        for (const auto& item : fs::directory_iterator(outputFolder_)) names.insert(item.path().filename().string());
        return names;
    }

    int32_t runSelection(const FileSelection& selection,
                         const std::function<void(const SourceFile&, const ConvertOutcome&)>& onFileEnd = {}) {
        workerPlan_ = plan();
        control_.setResult(0);
        WorkerOptions options;
        options.selection = &selection;
        options.onFileEnd = onFileEnd;
        startJob(control_, [this, options](JobControl& own) {
            runConversionWorker(own, *workerPlan_, inputs_, sequence_, options);
        }).join();
        return control_.snapshot().resultCount;
    }
    FileSelection shard(int32_t index, int32_t count) {
        return selectShardFiles(*plan(), inputs_, ShardSelection{index, count}, 0);
    }
};

TEST_F(DcxRun, EachPageBecomesAPictureOfItsOwnOnOneThreadOrSeveral) {
    queueMixedSet();
    for (const char* threads : {"1", "3"}) {
        ::setenv("PIXALTO_THREADS", threads, 1);
        fs::remove_all(outputFolder_);
        fs::create_directory(outputFolder_);
        EXPECT_EQ(runWorker(), 5) << threads;
        EXPECT_EQ(progress().progressIndex, 5);
        EXPECT_EQ(outputs(), (std::set<std::string>{"plain.png", "fax-p1.png", "fax-p2.png", "fax-p3.png", "one.png"}));
        expectPixelsOf("plain.png", pages_[2]);
        for (size_t page = 0; page < pages_.size(); ++page)
            expectPixelsOf("fax-p" + std::to_string(page + 1) + ".png", pages_[page]);
        expectPixelsOf("one.png", pages_[1]);
    }
}

TEST_F(DcxRun, TheFileCounterCountsPages) {
    queueMixedSet();
    settings_.filenameMask = "%n%_%filename%.%ext%";
    EXPECT_EQ(runWorker(), 5);
    EXPECT_EQ(outputs(), (std::set<std::string>{"00001_plain.png", "00002_fax-p1.png", "00003_fax-p2.png",
                                                "00004_fax-p3.png", "00005_one.png"}));
}

TEST_F(DcxRun, ABrokenPageFailsAloneAndSaysWhichPage) {
    queue(writeInput("fax.dcx", encodeDcx({pages_[0], "no picture at all", pages_[2]})));
    // A file named .dcx that holds one PCX picture is read as that picture.
    queue(writeInput("renamed.dcx", pages_[1]));
    std::vector<std::string> reasons;
    EXPECT_EQ(runWorker([&](const std::string&, const std::string& reason) { reasons.push_back(reason); }), 3);
    EXPECT_EQ(reasons, std::vector<std::string>{"not a PCX picture (page 2 of 3)"});
    EXPECT_EQ(outputs(), (std::set<std::string>{"fax-p1.png", "fax-p3.png", "renamed.png"}));
    expectPixelsOf("renamed.png", pages_[1]);
}

TEST_F(DcxRun, TheAddFileRuleAndTheScanTakeDcxFiles) {
    writeInput("a.pcx", pages_[0]);
    writeInput("sub/b.DCX", encodeDcx(pages_));
    writeInput("c.dcx.bak", encodeDcx(pages_));
    writeInput("empty.dcx", "");
    request_.inputRoot = inputFolder_;
    scanInput();
    std::vector<std::string> listed;
    for (const InputFileEntry* entry : inputs_.entries()) listed.push_back(entry->path);
    EXPECT_EQ(listed, (std::vector<std::string>{inputFolder_ + "a.pcx", inputFolder_ + "sub/b.DCX"}));
}

// Every page takes a place of the naming pass: the shards together give the
// names and pictures of one run over the list.
TEST_F(DcxRun, ShardsSplitTheRunByPages) {
    queueMixedSet();
    const FileSelection whole = shard(0, 1);
    ASSERT_EQ(whole.size(), 5u);
    std::set<std::string> names;
    for (const SelectedFile& file : whole) names.insert(file.outputPath);
    const FileSelection first = shard(0, 2), second = shard(1, 2);
    ASSERT_EQ(first.size(), 3u);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(first[1].outputPath, outputFolder_ + "fax-p2.png");  // place 2
    EXPECT_EQ(first[1].file.page, 1);
    EXPECT_EQ(second[0].outputPath, outputFolder_ + "fax-p1.png");  // place 1

    EXPECT_EQ(runSelection(first) + runSelection(second), 5);
    std::set<std::string> written;
    for (const std::string& name : outputs()) written.insert(outputFolder_ + name);
    EXPECT_EQ(written, names);
    for (size_t page = 0; page < pages_.size(); ++page)
        expectPixelsOf("fax-p" + std::to_string(page + 1) + ".png", pages_[page]);
}

// The journal holds a record per page; resuming skips exactly the pages
// whose outputs are still in place.
TEST_F(DcxRun, TheJournalResumesPageByPage) {
    queueMixedSet();
    const std::string journalPath = (dir_.path() / "run.jsonl").string();
    {
        RunJournal journal(journalPath);
        ASSERT_TRUE(journal.isOpen());
        EXPECT_EQ(runSelection(shard(0, 1),
                               [&](const SourceFile& file, const ConvertOutcome& outcome) {
                                   journal.append(RunJournal::recordOf(file, outcome));
                               }),
                  5);
    }
    const std::vector<JournalRecord> records = journalRecords(journalPath);
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[0].page, 0);  // a PCX input's line has no page
    EXPECT_EQ(journalLine(records[0]).find("\"page\""), std::string::npos);
    EXPECT_EQ(records[2].page, 2);
    EXPECT_NE(journalLine(records[2]).find("\"page\":2,"), std::string::npos);

    fs::remove(outputFolder_ + "fax-p2.png");
    FileSelection rest = shard(0, 1);
    EXPECT_EQ(dropStillConverted(rest, readJournal(journalPath)).size(), 4u);
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest[0].outputPath, outputFolder_ + "fax-p2.png");
    EXPECT_EQ(runSelection(rest), 1);
    expectPixelsOf("fax-p2.png", pages_[1]);
}

}  // namespace
}  // namespace pixalto::test
