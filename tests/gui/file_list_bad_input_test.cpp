// Hostile drops: thousands of files, link loops, unreadable folders. Nothing
// may crash, hang or lose the rows already listed.
#include <QMimeData>
#include <QUrl>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include "gui/file_list/file_list_commands.h"
#include "tests/gui/file_list_fixture.h"

namespace pixalto::test {
namespace {

namespace fs = std::filesystem;

class FileListBadInput : public FileListTest {
protected:
    void drop(const std::vector<std::string>& paths) {
        QMimeData data;
        QList<QUrl> urls;
        for (const std::string& p : paths) urls << QUrl::fromLocalFile(QString::fromStdString(p));
        data.setUrls(urls);
        handleDrop(ctx, data);
    }
};

TEST_F(FileListBadInput, ADropOfTenThousandFilesListsEveryOneInDropOrder) {
    fs::create_directories(dir / "many");
    std::vector<std::string> paths;
    for (int i = 9999; i >= 0; --i) {
        paths.push_back(path("many/" + std::to_string(i) + ".pcx"));
        const int fd = ::open(paths.back().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "x", 1), 1);
        ::close(fd);
    }
    const std::string earlier = write("earlier.pcx");
    drop({earlier});
    std::vector<std::string> withRepeats = paths;
    withRepeats.insert(withRepeats.begin() + 5000, paths.begin(), paths.begin() + 100);  // listed once only
    drop(withRepeats);
    ASSERT_EQ(rows().size(), 10001u);
    EXPECT_EQ(rows().front(), earlier);
    EXPECT_TRUE(std::equal(paths.begin(), paths.end(), rows().begin() + 1));
    EXPECT_EQ(queued(), rows());
}

TEST_F(FileListBadInput, LinkLoopsAndUnreadableFoldersEndTheScan) {
    write("tree/a.pcx");
    write("tree/inner/b.pcx");
    fs::create_directory_symlink("..", dir / "tree/inner/up");
    fs::create_directory_symlink(dir / "tree", dir / "tree/self");
    fs::create_symlink(dir / "tree/a.pcx", dir / "tree/link-to-a.pcx");  // a link to a file is a file
    write("tree/locked/c.pcx");
    fs::permissions(dir / "tree/locked", fs::perms::none);
    write("shut/d.pcx");
    fs::permissions(dir / "shut", fs::perms::none);
    const bool privileged = ::geteuid() == 0;  // permissions do not stop root

    const std::string kept = write("kept.pcx");
    drop({kept});
    drop({path("tree"), path("shut")});
    std::vector<std::string> expected = {kept, path("tree/a.pcx"), path("tree/inner/b.pcx"), path("tree/link-to-a.pcx")};
    if (privileged) expected.push_back(path("tree/locked/c.pcx"));
    if (privileged) expected.push_back(path("shut/d.pcx"));
    EXPECT_EQ(rows(), expected);
    EXPECT_EQ(queued(), expected);
    ASSERT_EQ(statusTexts.size(), 2u);
    EXPECT_EQ(statusTexts[1], "Import complete, new files added: " + std::to_string(expected.size() - 1));
}

TEST_F(FileListBadInput, PathsThatAreNotPicturesAddNothing) {
    const std::string kept = write("kept.pcx");
    drop({kept});
    fs::create_directories(dir / "looks-like.pcx");  // a folder with a picture's name
    write("empty.pcx", "");
    ::mkfifo(path("pipe.pcx").c_str(), 0644);
    drop({path("looks-like.pcx"), path("empty.pcx"), path("pipe.pcx"), "/dev/null", path("text.txt")});
    EXPECT_EQ(rows(), std::vector<std::string>{kept});
}

}  // namespace
}  // namespace pixalto::test
