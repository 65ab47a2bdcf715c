// Whole-file reading and atomic writing.
#include "platform/files.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/run_outputs.h"
#include "tests/support/test_support.h"

namespace pixalto {
namespace {

namespace fs = std::filesystem;

// Lowers the file-size limit for the life of the object, so that writes past
// it fail with EFBIG (as root too, unlike permissions).
class FileSizeLimit {
public:
    // The current limit is saved, SIGXFSZ is ignored so that crossing the limit fails the write
    // instead of killing the process, and only the soft limit is lowered.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lower = saved_;
        lower.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lower);
    }
    // The limit is restored before the handler, so no write runs under the low limit with the
    // default SIGXFSZ action.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

TEST(AtomicWrite, ReplacesTheWholeFileAndLeavesNothingElse) {
    test::TempDir dir;
    const fs::path file = dir / "config.ini";
    test::writeFile(file, std::string(5000, 'o'));
    // The 5000-byte content is replaced by 3 bytes. The file must be exactly "new" with no
    // leftover tail, and only config.ini may remain, with no temporary file left behind.
    ASSERT_TRUE(writeFileAtomically(file.string(), "new"));
    EXPECT_EQ(test::readFile(file), "new");
    EXPECT_EQ(test::fileNamesIn(dir.path()), std::vector<std::string>{"config.ini"});
}

TEST(AtomicWrite, AFailedWriteKeepsTheOlderFileWhole) {
    test::TempDir dir;
    const fs::path file = dir / "list.txt";
    const std::string older = "older list\r\n";
    test::writeFile(file, older);
    {
        // A 1000-byte limit under a 5000-byte write makes it fail partway. The scope ends the
        // limit before the file is read back.
        const FileSizeLimit limit(1000);
        EXPECT_FALSE(writeFileAtomically(file.string(), std::string(5000, 'n')));
    }
    // The older content is whole, so the failed write went to another file, and that file was
    // removed as well.
    EXPECT_EQ(test::readFile(file), older);
    EXPECT_EQ(test::fileNamesIn(dir.path()), std::vector<std::string>{"list.txt"});

    // A folder that does not exist: nothing is made.
    EXPECT_FALSE(writeFileAtomically((dir / "missing" / "list.txt").string(), "x"));
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

TEST(AtomicWrite, AReplacedFileKeepsItsPermissions) {
    test::TempDir dir;
    const fs::path file = dir / "config.ini";
    test::writeFile(file, "old");
    ::chmod(file.c_str(), 0600);
    ASSERT_TRUE(writeFileAtomically(file.string(), "new"));
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The 07777 mask keeps the permission and special bits and drops the file-type bits.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST(AtomicWrite, ALinkedFileStaysALinkAndItsTargetIsReplaced) {
    test::TempDir dir;
    fs::create_directories(dir / "dotfiles");
    const fs::path target = dir / "dotfiles" / "config.ini";
    const fs::path link = dir / "config.ini";
    test::writeFile(target, "old");
    fs::create_symlink(target, link);
    ASSERT_TRUE(writeFileAtomically(link.string(), "new"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(test::readFile(target), "new");
    // The replacement is made beside the target, and only one name is left in the dotfiles folder.
    EXPECT_EQ(test::fileNamesIn(dir / "dotfiles"), std::vector<std::string>{"config.ini"});

    // A link that leads nowhere is replaced by the file.
    const fs::path dangling = dir / "dangling.ini";
    // The link points into a folder that does not exist, so it resolves nowhere.
    fs::create_symlink(dir / "nowhere" / "x.ini", dangling);
    ASSERT_TRUE(writeFileAtomically(dangling.string(), "made"));
    EXPECT_FALSE(fs::is_symlink(dangling));
    EXPECT_EQ(test::readFile(dangling), "made");
}

TEST(ReadWholeFile, ReadsRegularFilesUpToTheLimit) {
    test::TempDir dir;
    const fs::path file = dir / "a.bin";
    test::writeFile(file, std::string("a\0b", 3));
    std::string out;
    ASSERT_TRUE(readWholeFile(file.string(), out));
    EXPECT_EQ(out, std::string("a\0b", 3));
    // A limit of 2 below the 3-byte size fails, and so do a folder and a missing path.
    EXPECT_FALSE(readWholeFile(file.string(), out, 2));
    EXPECT_FALSE(readWholeFile(dir.str(), out));
    EXPECT_FALSE(readWholeFile((dir / "none").string(), out));
}

}  // namespace
}  // namespace pixalto
