// Files reaching the list: the folder scan under its progress window (with
// the stop question answered both ways), drops, and the add dialogs.
#include <QApplication>
#include <QMimeData>
#include <QUrl>
#include <filesystem>
#include <functional>
#include <mutex>

#include "engine/run/jobs.h"
#include "engine/run/pause_gate.h"
#include "gui/file_list/file_list_commands.h"
#include "gui/list_jobs/list_jobs.h"
#include "tests/gui/file_list_fixture.h"
#include "tests/support/recording_doubles.h"

namespace pixalto::test {
namespace {

namespace fs = std::filesystem;

class FileListAdding : public FileListTest {
protected:
    // 3 pictures, a text file and a subfolder of 2 pictures.
    std::string makeAcceptanceFolder(const std::string& name) {
        write(name + "/c.pcx");
        write(name + "/a.pcx");
        write(name + "/notes.txt", "text");
        write(name + "/sub/y.PCX");
        write(name + "/sub/x.pcx");
        write(name + "/b.pcx");
        return path(name);
    }
    std::vector<std::string> acceptanceOrder(const std::string& name) {
        return {path(name + "/a.pcx"), path(name + "/b.pcx"), path(name + "/c.pcx"), path(name + "/sub/x.pcx"),
                path(name + "/sub/y.PCX")};
    }
    static std::unique_ptr<QMimeData> filesDrop(const std::vector<std::string>& paths) {
        auto data = std::make_unique<QMimeData>();
        QList<QUrl> urls;
        for (const std::string& p : paths) urls << QUrl::fromLocalFile(QString::fromStdString(p));
        data->setUrls(urls);
        return data;
    }
    void scanFolder(const std::string& folder) {
        choices.request.inputRoot = folder + "/";
        JobControl control;
        scanWithProgress(ctx, control);
    }
};

TEST_F(FileListAdding, AFolderScanListsThePicturesInScanOrderAndReportsTheCount) {
    const std::string folder = makeAcceptanceFolder("in");
    ProgressWindowWatcher watcher;
    scanFolder(folder);
    EXPECT_EQ(rows(), acceptanceOrder("in"));
    EXPECT_EQ(queued(), rows());
    EXPECT_EQ(statusTexts, std::vector<std::string>{"Import complete, new files added: 5"});
    ASSERT_EQ(watcher.shown, 1);
    EXPECT_EQ(watcher.titles[0], "Importing");
    EXPECT_EQ(watcher.maxima[0], 5);  // the entries directly inside: a, b, c, notes.txt, sub
    EXPECT_EQ(watcher.finalValues[0], 5);
    EXPECT_FALSE(watcher.modal[0]) << "a modal progress window keeps the main window's close from arriving";
    EXPECT_TRUE(boxes.asked.empty());
    // The first file picked the scanned folder as output folder.
    EXPECT_EQ(choices.request.outputFolder, folder + "/");
    EXPECT_EQ(outputFolders->currentText().toStdString(), folder + "/");
}

// Answers like RecordingMessageBoxes and notes whether the job was held at
// the pause gate while the question was open.
class GateCheckingBoxes : public RecordingMessageBoxes {
public:
    std::vector<bool> gateClosedWhileAsked;
    bool ask(Question question) override {
        gateClosedWhileAsked.push_back(pauseGateClosed());
        return RecordingMessageBoxes::ask(question);
    }
};

TEST_F(FileListAdding, ClosingTheScanWindowAndAnsweringNoLetsTheScanFinish) {
    makeAcceptanceFolder("in");
    GateCheckingBoxes gateBoxes;
    ctx.boxes = &gateBoxes;
    ProgressWindowWatcher watcher;
    watcher.closeEach = true;
    gateBoxes.answers = {false};
    scanFolder(path("in"));
    EXPECT_EQ(gateBoxes.asked, std::vector<Question>{Question::BreakImport});
    EXPECT_EQ(gateBoxes.shown.at(0).text, "Do you want to break the import?");
    EXPECT_EQ(gateBoxes.gateClosedWhileAsked, std::vector<bool>{true});
    EXPECT_FALSE(pauseGateClosed());
    EXPECT_EQ(rows(), acceptanceOrder("in"));
    EXPECT_EQ(lastStatus(), "Import complete, new files added: 5");
    EXPECT_EQ(watcher.finalValues.at(0), 5);
}

TEST_F(FileListAdding, ClosingTheScanWindowAndAnsweringYesStopsTheScan) {
    for (int i = 10; i < 40; ++i) write("in/d" + std::to_string(i) + "/p.pcx");
    ProgressWindowWatcher watcher;
    watcher.closeEach = true;
    boxes.answers = {true};
    // The scan waits at the gate before its first entry until the question
    // has been answered, so the stop comes before anything is added.
    closePauseGate();
    scanFolder(path("in"));
    EXPECT_FALSE(pauseGateClosed());
    EXPECT_EQ(boxes.asked, std::vector<Question>{Question::BreakImport});
    EXPECT_EQ(statusTexts, std::vector<std::string>{"Import stopped"});
    EXPECT_TRUE(rows().empty());
    EXPECT_TRUE(queued().empty());
    EXPECT_EQ(watcher.finalValues.at(0), 0);  // a stopped bar is not filled up
    // The window is gone and the main window takes input again.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(FileListAdding, AStopAnsweredYesWhileTheScanRunsKeepsListAndQueueAlike) {
    for (int i = 10; i < 40; ++i) write("in/d" + std::to_string(i) + "/p.pcx");
    ProgressWindowWatcher watcher;
    watcher.closeEach = true;
    boxes.answers = {true};
    scanFolder(path("in"));
    EXPECT_EQ(statusTexts, std::vector<std::string>{"Import stopped"});
    EXPECT_LE(rows().size(), 30u);
    EXPECT_EQ(queued(), rows());
    for (size_t i = 0; i < rows().size(); ++i)
        EXPECT_EQ(rows()[i], path("in/d" + std::to_string(i + 10) + "/p.pcx")) << "row " << i;
}

TEST_F(FileListAdding, ADropOfAFolderAFileAndAFolderAddsThemInOrderCountingOnce) {
    makeAcceptanceFolder("one");
    const std::string file = write("loose/single.pcx");
    write("two/z.pcx");
    write("two/w.pcx");
    ProgressWindowWatcher watcher;
    const std::unique_ptr<QMimeData> data = filesDrop({path("one"), file, path("two")});
    handleDrop(ctx, *data);

    std::vector<std::string> expected = acceptanceOrder("one");
    expected.push_back(file);
    expected.push_back(path("two/w.pcx"));
    expected.push_back(path("two/z.pcx"));
    EXPECT_EQ(rows(), expected);
    EXPECT_EQ(queued(), expected);
    EXPECT_EQ(watcher.shown, 2);
    // The count is reset once per drop: the second scan reports both scans'
    // additions (the loose file is not a scan's).
    EXPECT_EQ(statusTexts, (std::vector<std::string>{"Import complete, new files added: 5",
                                                     "Import complete, new files added: 7"}));
}

TEST_F(FileListAdding, ADropSaysHowManyOfItsFilesWereNotAdded) {
    const std::string good = write("drop/good.pcx");
    const std::string other = write("drop/other.pcx");
    const std::string text = write("drop/notes.txt");
    const std::string empty = write("drop/empty.pcx", "");
    struct Case {
        std::vector<std::string> paths;
        std::vector<std::string> statuses;
    };
    const std::string refused = "dropped file(s) not added: not PCX pictures, empty, or listed already";
    const Case cases[] = {
        {{good}, {}},
        {{good, text, empty}, {"3 " + refused}},  // good is listed already
        {{good, other}, {"1 " + refused}},  // the first is listed already
    };
    for (const Case& c : cases) {
        statusTexts.clear();
        const std::unique_ptr<QMimeData> data = filesDrop(c.paths);
        handleDrop(ctx, *data);
        EXPECT_EQ(statusTexts, c.statuses) << c.paths.size();
    }
    EXPECT_EQ(rows(), (std::vector<std::string>{good, other}));
}

// A name holding a line break could not survive the list's export and
// import (a path a line): every way in refuses it and says how many.
TEST_F(FileListAdding, NamesWithALineBreakAreRefusedWhereverFilesComeInAndCounted) {
    const std::string folder = path("breaks");
    const std::string plain = write("breaks/plain.pcx");
    const std::string feed = write("breaks/two\nlines.pcx");
    const std::string ret = write("breaks/carriage\rreturn.pcx");
    const std::string list = write("list.txt", folder + "\n");
    const std::string note = "2 file(s) not added: a line break in the name";
    const std::string scanned = "Import complete, new files added: 1; " + note;
    struct Case {
        const char* way;
        std::function<void()> add;
        std::string status;
    };
    const Case cases[] = {
        {"add dialog", [&] { choosers.files.push_back({feed, plain, ret}); selectInputFiles(ctx); }, note},
        {"drop of files", [&] { handleDrop(ctx, *filesDrop({feed, ret, plain})); },
         "2 dropped file(s) not added: not PCX pictures, empty, or listed already"},
        {"folder dialog", [&] { choosers.folder.push_back(folder); selectInputFolder(ctx); }, scanned},
        {"drop of a folder", [&] { handleDrop(ctx, *filesDrop({folder})); }, scanned},
        {"import", [&] { choosers.file.push_back(list); importList(ctx); }, scanned},
    };
    for (const Case& c : cases) {
        clearRows(ctx);
        statusTexts.clear();
        c.add();
        EXPECT_EQ(rows(), std::vector<std::string>{plain}) << c.way;
        EXPECT_EQ(model->inputs().size(), 1u) << c.way;
        EXPECT_EQ(lastStatus(), c.status) << c.way;
    }
}

TEST_F(FileListAdding, DropsWithoutLocalFilesChangeNothing) {
    write("in/a.pcx");
    handleDrop(ctx, *filesDrop({path("in/a.pcx")}));
    ASSERT_EQ(rows().size(), 1u);
    const std::string before = choices.request.inputRoot;

    std::vector<std::unique_ptr<QMimeData>> drops;
    drops.emplace_back(new QMimeData);
    drops.back()->setText(QString::fromStdString(path("in")));  // a path as plain text
    drops.emplace_back(new QMimeData);
    drops.back()->setImageData(QColor(Qt::red));
    drops.emplace_back(new QMimeData);
    drops.back()->setUrls({QUrl("https://example.org/a.pcx"), QUrl("file://otherhost/tmp/a.pcx")});
    drops.emplace_back(new QMimeData);
    drops.back()->setData("text/uri-list", QByteArray("\0\0\xff\r\n", 5));
    drops.emplace_back(new QMimeData);  // nothing at all
    ProgressWindowWatcher watcher;
    for (const auto& drop : drops) handleDrop(ctx, *drop);
    EXPECT_EQ(rows().size(), 1u);
    EXPECT_EQ(watcher.shown, 0);
    EXPECT_TRUE(statusTexts.empty());
    EXPECT_EQ(choices.request.inputRoot, before);
}

TEST_F(FileListAdding, DroppedNamesKeepTheirBytes) {
    // A name that is not valid UTF-8 arrives percent-encoded and must come
    // back byte for byte, or the file could not be opened later.
    const std::string odd = path("odd-\xE9-name.pcx");
    writeFile(odd, "PCX");
    const std::string spaced = write("with space #1 100%.pcx");
    QMimeData data;
    data.setData("text/uri-list", QByteArray::fromStdString(
                                      "file://" + std::string(QUrl::toPercentEncoding(QString::fromLatin1(odd.c_str()), "/")
                                                                  .constData()) +
                                      "\r\n"));
    EXPECT_EQ(droppedPaths(data).size(), 1u);
    QMimeData both;
    both.setData("text/uri-list", QByteArray("file://") + QByteArray::fromStdString(odd).toPercentEncoding("/") +
                                      "\r\n" + QUrl::fromLocalFile(QString::fromStdString(spaced)).toEncoded() + "\r\n");
    EXPECT_EQ(droppedPaths(both), (std::vector<std::string>{odd, spaced}));
    handleDrop(ctx, both);
    EXPECT_EQ(rows(), (std::vector<std::string>{odd, spaced}));
}

TEST_F(FileListAdding, TheAddFolderDialogScansTheChosenFolder) {
    makeAcceptanceFolder("in");
    choices.request.inputPath = path("elsewhere/list.txt");
    choosers.folder = {path("missing"), path("in")};
    EXPECT_FALSE(selectInputFolder(ctx));  // a folder that does not exist is ignored
    EXPECT_TRUE(rows().empty());
    // Each scan counts with a control of its own: nothing is left over.
    EXPECT_TRUE(selectInputFolder(ctx));
    EXPECT_EQ(rows(), acceptanceOrder("in"));
    EXPECT_EQ(lastStatus(), "Import complete, new files added: 5");
    EXPECT_EQ(choices.request.inputRoot, path("in") + "/");
    ASSERT_EQ(choosers.opened.size(), 2u);
    EXPECT_EQ(choosers.opened[0].title, "Select Input Folder");
    EXPECT_EQ(choosers.opened[0].start, path("elsewhere") + "/");  // no root yet: the list file's folder
    EXPECT_EQ(choosers.opened[1].start, path("elsewhere") + "/");
    choosers.folder = {""};
    EXPECT_FALSE(selectInputFolder(ctx));  // cancelled
    EXPECT_EQ(choosers.opened[2].start, path("in") + "/");
}

TEST_F(FileListAdding, TheAddFilesDialogAddsTheChosenFilesAndForgetsInputPath) {
    const std::string a = write("a.pcx");
    const std::string b = write("b.PCX");
    const std::string text = write("c.txt");
    const std::string empty = write("d.pcx", "");
    choices.request.inputPath = path("old/list.txt");
    choosers.files = {{b, text, a, empty, a}};
    EXPECT_TRUE(selectInputFiles(ctx));
    EXPECT_EQ(rows(), (std::vector<std::string>{b, a}));
    EXPECT_EQ(choices.request.inputPath, "");
    ASSERT_EQ(choosers.opened.size(), 1u);
    const auto& opened = choosers.opened[0];
    EXPECT_EQ(opened.title, "Select Input Files");
    EXPECT_EQ(opened.start, path("old/list.txt"));
    ASSERT_EQ(opened.filters.size(), 4u);
    EXPECT_EQ(qtFilterText(opened.filters[0]).toStdString(), "All Supported Files (*.pcx *.dcx)");
    EXPECT_EQ(qtFilterText(opened.filters[1]).toStdString(), "ZSoft Paintbrush File (*.pcx)");
    EXPECT_EQ(qtFilterText(opened.filters[2]).toStdString(), "Multi-page PCX File (*.dcx)");
    EXPECT_EQ(qtFilterText(opened.filters[3]).toStdString(), "All Files (*.*)");
    // Without a root the file's own folder becomes the output folder.
    EXPECT_EQ(choices.request.outputFolder, dir.str() + "/");

    choosers.files = {{a}};  // only a duplicate
    EXPECT_FALSE(selectInputFiles(ctx));
    EXPECT_FALSE(selectInputFiles(ctx));  // cancelled
    EXPECT_EQ(rows().size(), 2u);
}

}  // namespace
}  // namespace pixalto::test
