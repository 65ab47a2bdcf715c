#include "gui/service_windows/screenshot_mode.h"

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include "gui/file_list/file_list_model.h"
#include "gui/file_list/file_list_view.h"
#include "gui/main_window/main_window.h"
#include "gui/service_windows/screenshot_pictures.h"

namespace pixalto {

namespace {

// The window's position and inner size in the pictures.
constexpr int kScreenshotWindowX = 400;
constexpr int kScreenshotWindowY = 400;
constexpr int kScreenshotWindowWidth = 510;
constexpr int kScreenshotWindowHeight = 330;
constexpr const char* kScreenshotOutputFolder = "/home/user/converted/";
// How long the window is shown before the capture, in milliseconds.
constexpr int kScreenshotWaitMillis = 500;

// The row that the pictures show near the bottom of the list.
constexpr int kVisibleRow = 5;

void focusAndSettle(QWidget* widget) {
    widget->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
}

}  // namespace

void fillScreenshotWindow(MainWindow& window, const std::vector<std::string>& rows) {
    FileListModel* model = window.fileRows();
    for (const std::string& row : rows) model->enqueue(row);
    model->flushPending();
    if (model->rowCount() > kVisibleRow) window.fileList()->scrollTo(model->index(kVisibleRow, 0));

    QComboBox* folders = window.outputFolderList();
    const QString folder = QString::fromUtf8(kScreenshotOutputFolder);
    folders->insertItem(0, window.fileListContext().folderIcon, folder);
    folders->setCurrentIndex(0);
    if (folders->isEditable()) folders->setEditText(folder);

    focusAndSettle(window.outputFormatList());
    focusAndSettle(folders);
    focusAndSettle(window.convertButton());
}

int runScreenshotMode(const std::string& folder, const DesktopParts& parts, DesktopSettings settings,
                      const std::vector<Box>& screens) {
    const std::optional<std::string> target = screenshotFolder(folder);
    if (!target) return 0;
    const std::vector<std::string> rows = screenshotSamplePaths();

    MainWindow window(parts, std::move(settings), screens);
    window.resize(kScreenshotWindowWidth, kScreenshotWindowHeight);
    window.move(kScreenshotWindowX, kScreenshotWindowY);
    window.show();
    window.applyLayout();  // no update check in this mode
    fillScreenshotWindow(window, rows);

    // Until the wait is over or the window is closed.
    QEventLoop wait;
    QTimer::singleShot(kScreenshotWaitMillis, &wait, &QEventLoop::quit);
    QObject::connect(&window, &MainWindow::closed, &wait, &QEventLoop::quit);
    wait.exec();

    saveScreenshots(captureWindow(window), *target);
    window.hide();
    return 0;
}

}  // namespace pixalto
