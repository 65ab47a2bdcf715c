#include "gui/main_window/handed_paths.h"

#include <QApplication>

#include "gui/file_list/file_list_commands.h"
#include "gui/main_window/main_window.h"
#include "gui/progress/job_in_progress.h"

namespace pixalto {

namespace {

constexpr int kRetryMillis = 250;

}  // namespace

HandedPaths::HandedPaths(MainWindow& window) : window_(window) {
    retry_.setSingleShot(true);
    retry_.setInterval(kRetryMillis);
    connect(&retry_, &QTimer::timeout, this, &HandedPaths::deliver);
}

void HandedPaths::receive(std::vector<std::string> paths) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        pending_.insert(pending_.end(), paths.begin(), paths.end());
    }
    QMetaObject::invokeMethod(this, [this] {
        window_.setWindowState((window_.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        window_.show();
        window_.raise();
        window_.activateWindow();
        deliver();
    }, Qt::QueuedConnection);
}

void HandedPaths::deliver() {
    // A dialog, a job or a drop in hand: the list is not to change now.
    if (QApplication::activeModalWidget() || JobInProgress::current() || handlingDrop()) {
        retry_.start();
        return;
    }
    std::vector<std::string> paths;
    {
        std::lock_guard<std::mutex> guard(lock_);
        paths.swap(pending_);
    }
    window_.addPaths(paths);
}

}  // namespace pixalto
