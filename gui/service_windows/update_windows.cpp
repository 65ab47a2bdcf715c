#include "gui/service_windows/update_windows.h"

#include <QApplication>
#include <QEventLoop>
#include <thread>

namespace pixalto {

std::string waitWhileRepainting(const std::function<std::string()>& work) {
    QEventLoop loop;
    std::string result;
    QApplication::setOverrideCursor(Qt::BusyCursor);
    std::thread worker([&] {
        result = work();
        // Queued: runs on the main thread once the loop below is running.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    QApplication::restoreOverrideCursor();
    return result;
}

UpdateVerdict checkForUpdateInWindow(MessageBoxes& boxes, TargetOpener& opener, const FetchLimits& limits) {
    const std::string url = updateDataUrl();
    const std::string userAgent = updateUserAgent();
    const std::string versionText = waitWhileRepainting([&] { return fetchVersionText(url, userAgent, limits); });
    return reportVersionText(versionText, boxes, opener);
}

bool runScheduledUpdateCheckInWindow(GeneralSettings& general, int64_t now, MessageBoxes& boxes,
                                     TargetOpener& opener) {
    return runScheduledUpdateCheck(general, now, boxes, [&] { checkForUpdateInWindow(boxes, opener); });
}

}  // namespace pixalto
