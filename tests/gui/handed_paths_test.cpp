// "Open with" while the window is open: a second start of the program hands
// its files and folders over; the window comes up and adds them as a drop
// would, once no dialog of its own is up.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <future>

#include "gui/file_list/file_list_model.h"
#include "gui/main_window/handed_paths.h"
#include "platform/instance_channel.h"
#include "platform/instance_guard.h"
#include "tests/gui/main_window_fixture.h"

namespace pixalto::test {
namespace {

class HandedPathsTest : public MainWindowTest {
protected:
    std::string write(const std::string& name) {
        const std::filesystem::path path = dir / name;
        std::filesystem::create_directories(path.parent_path());
        writeFile(path, "PCX bytes");
        return path.string();
    }
    // Lets the window work until it has this many rows (ten seconds at most).
    void processUntilRows(MainWindow& w, int rows) {
        QElapsedTimer clock;
        clock.start();
        while (w.fileRows()->rowCount() < rows && clock.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    TempDir dir;
};

TEST_F(HandedPathsTest, ASecondStartsFilesArriveAsADropAndTheWindowComesUp) {
    MainWindow& w = window();
    w.show();
    w.setWindowState(Qt::WindowMinimized);
    const std::string a = write("a.pcx"), b = write("sub/b.pcx");
    write("notes.txt");

    // This process is the running desktop: it holds the guard and listens.
    const int guard = ::open(instanceLockPath("Pixalto 2.9").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(guard, 0);
    ASSERT_EQ(::flock(guard, LOCK_EX | LOCK_NB), 0);
    HandedPaths handed(w);
    InstanceListener listener(instanceSocketPath("Pixalto 2.9"),
                              [&handed](std::vector<std::string> paths) { handed.receive(std::move(paths)); });
    ASSERT_TRUE(listener.listening());

    RunOptions opts;
    opts.env["XDG_RUNTIME_DIR"] = std::getenv("XDG_RUNTIME_DIR");
    opts.timeoutSeconds = 30;
    auto second = std::async(std::launch::async, [&] { return runPixalto({a, (dir / "sub").string()}, opts); });
    processUntilRows(w, 2);
    const RunResult r = second.get();
    ::close(guard);

    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.err.find("its window adds the files and folders given"), std::string::npos) << r.err;
    EXPECT_EQ(w.fileRows()->paths(), (std::vector<std::string>{a, b}));
    EXPECT_FALSE(w.windowState() & Qt::WindowMinimized);
    EXPECT_EQ(w.statusField()->text().toStdString(), "Import complete, new files added: 1");
}

TEST_F(HandedPathsTest, WhileADialogIsUpTheyWaitForIt) {
    MainWindow& w = window();
    w.show();
    const std::string a = write("a.pcx");
    HandedPaths handed(w);
    QDialog dialog(&w);
    int rowsWhileUp = -1;
    QTimer::singleShot(0, &dialog, [&] {
        handed.receive({a});
        QTimer::singleShot(600, &dialog, [&] {
            rowsWhileUp = w.fileRows()->rowCount();
            dialog.accept();
        });
    });
    dialog.exec();
    EXPECT_EQ(rowsWhileUp, 0);
    processUntilRows(w, 1);
    EXPECT_EQ(w.fileRows()->paths(), std::vector<std::string>{a});
}

}  // namespace
}  // namespace pixalto::test
