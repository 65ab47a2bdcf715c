// The manifest of a run's outputs, checked by sha256sum itself, and the
// migration fields of the journal record of a verified file.
#include <filesystem>
#include <string>

#include "engine/run/journal.h"
#include "engine/run/output_manifest.h"
#include "tests/engine/support/engine_fixture.h"

namespace fs = std::filesystem;

namespace pixalto::test {
namespace {

class Manifest : public EngineTest {};

TEST_F(Manifest, ListsEveryOutputForSha256sum) {
    writeInput("a.pcx", encodePcx(pictureOfDepth(24, 9, 5)));
    writeInput("sub/b c.pcx", encodePcx(pictureOfDepth(8, 6, 4)));
    settings_.writeManifest = 1;
    chooseFormat("png");
    request_.inputRoot = inputFolder_;
    scanInput();
    ASSERT_EQ(runWorker(), 2);
    const std::string manifest = readFile(outputFolder_ + kManifestName);
    EXPECT_NE(manifest.find("  a.png\n"), std::string::npos) << manifest;
    EXPECT_NE(manifest.find("  sub/b c.png\n"), std::string::npos) << manifest;
    const std::string check = "cd " + test::quoted(outputFolder_) + " && sha256sum -c " + kManifestName;
    EXPECT_EQ(commandOutput(check), "a.png: OK\nsub/b c.png: OK\n");

    // A changed output is what sha256sum finds.
    writeFile(outputFolder_ + "a.png", "changed");
    EXPECT_EQ(commandOutput(check, true), "a.png: FAILED\nsub/b c.png: OK\n");
}

TEST_F(Manifest, KeepsTheEntriesOfAnEarlierRunWhoseFilesAreThere) {
    writeFile(outputFolder_ + "old.png", "old");
    writeFile(outputFolder_ + kManifestName,
              std::string(64, '1') + "  old.png\n" + std::string(64, '2') + "  gone.png\n");
    OutputManifest manifest(outputFolder_);
    writeFile(outputFolder_ + "new.png", "new");
    manifest.add(outputFolder_ + "new.png");
    EXPECT_EQ(manifest.write(), "");
    EXPECT_EQ(readFile(outputFolder_ + kManifestName),
              fileSha256(outputFolder_ + "new.png") + "  new.png\n" + std::string(64, '1') + "  old.png\n");
}

TEST_F(Manifest, NoManifestUnlessAsked) {
    writeInput("a.pcx", encodePcx(pictureOfDepth(24, 9, 5)));
    chooseFormat("png");
    request_.inputRoot = inputFolder_;
    scanInput();
    ASSERT_EQ(runWorker(), 1);
    EXPECT_FALSE(fs::exists(outputFolder_ + kManifestName));
}

TEST_F(Manifest, JournalRecordHoldsTheMigration) {
    PcxPicture picture = pictureOfDepth(8, 6, 4);
    picture.version = 3;
    const std::string input = writeInput("v3.pcx", encodePcx(picture));
    settings_.verifyOutputs = 1;
    chooseFormat("png", 24);
    ASSERT_TRUE(convert(input)) << outcome_.reason;
    const JournalRecord record = RunJournal::recordOf({input, ""}, outcome_);
    EXPECT_EQ(record.sourcePronom, "fmt/88");
    EXPECT_EQ(record.sourceWidth, 6);
    EXPECT_EQ(record.sourceHeight, 4);
    EXPECT_EQ(record.sourceDepth, 8);
    EXPECT_EQ(record.sourcePalette, 256);
    EXPECT_EQ(record.outputPronom, "fmt/13");
    EXPECT_EQ(record.depth, 24);
    EXPECT_EQ(record.palette, 0);
    EXPECT_EQ(record.verification, "identical");
    EXPECT_EQ(record.program, "Pixalto 2.9");
    const std::string line = journalLine(record);
    JournalRecord back;
    ASSERT_TRUE(parseJournalLine(line.substr(0, line.size() - 1), back)) << line;
    EXPECT_EQ(journalLine(back), line);
}

TEST(PcxPronom, FollowsTheVersionByte) {
    const std::pair<uint8_t, const char*> cases[] = {
        {0, "fmt/86"}, {1, ""}, {2, "fmt/87"}, {3, "fmt/88"}, {4, "fmt/89"}, {5, "fmt/90"}, {6, ""}};
    for (const auto& [version, id] : cases) EXPECT_EQ(pcxPronomId(version), id) << int(version);
}

}  // namespace
}  // namespace pixalto::test
