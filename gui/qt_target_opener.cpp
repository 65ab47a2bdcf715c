#include "gui/qt_target_opener.h"

#include <QDesktopServices>

namespace pixalto {

QUrl targetUrl(const std::string& target) {
    const QString text = QString::fromStdString(target);
    if (text.startsWith(QLatin1Char('/'))) return QUrl::fromLocalFile(text);
    return QUrl(text, QUrl::TolerantMode);
}

void QtTargetOpener::openTarget(const std::string& target) {
    QDesktopServices::openUrl(targetUrl(target));
}

}  // namespace pixalto
