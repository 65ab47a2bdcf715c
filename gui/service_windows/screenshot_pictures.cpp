#include "gui/service_windows/screenshot_pictures.h"

#include <QFontMetrics>
#include <QPainter>
#include <QSaveFile>
#include <QScreen>
#include <QWidget>
#include <cmath>
#include <filesystem>
#include <random>

#include "core/format_catalogue.h"
#include "platform/paths.h"
#include "services/targets.h"

namespace pixalto {

namespace {

// JPEG quality 9 on the scale 0 to 10.
constexpr int kJpegQuality = 90;

void saveJpeg(const QImage& picture, const std::string& path) {
    QSaveFile file(QString::fromStdString(path));
    if (file.open(QIODevice::WriteOnly) && picture.save(&file, "JPG", kJpegQuality)) file.commit();
}

}  // namespace

std::optional<std::string> screenshotFolder(const std::string& given) {
    const std::string folder = withTrailingSeparator(given.empty() ? programFolder() : given);
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) return std::nullopt;
    return folder;
}

std::vector<std::string> screenshotSamplePaths() {
    static const char* const kNames[] = {"pic0102", "picture_a", "picture_b", "corvane",
                                         "layout-haus", "summer", "winter"};
    const std::vector<InputKind>& kinds = inputKinds();
    std::random_device seed;
    std::mt19937 random(seed());
    std::uniform_int_distribution<size_t> pick(0, kinds.empty() ? 0 : kinds.size() - 1);
    std::vector<std::string> paths;
    for (const char* name : kNames)
        paths.push_back(std::string("/home/user/images/") + name + "." + (kinds.empty() ? "pcx" : kinds[pick(random)].extension));
    return paths;
}

QImage captureWindow(QWidget& window) {
    const QRect frame = window.frameGeometry();
    if (frame != window.geometry()) {
        if (QScreen* screen = window.screen()) {
            const QImage shot = screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).toImage();
            if (!shot.isNull() && shot.size() == frame.size() * shot.devicePixelRatio()) return shot;
        }
    }
    return window.grab().toImage();
}

void writeWebAddress(QImage& capture) {
    QPainter painter(&capture);
    QFont font("Tahoma");
    font.setPointSize(8);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QString address = QString::fromUtf8(kMakerSite);
    const QFontMetrics metrics(font, &capture);
    const int left = capture.width() - metrics.horizontalAdvance(address) - 35;
    const int top = capture.height() - 26;
    painter.drawText(QPoint(left, top + metrics.ascent()), address);
}

QImage screenshotThumbnail(const QImage& capture) {
    if (capture.isNull() || capture.width() == 0) return {};
    const int height = static_cast<int>(std::lround(static_cast<double>(capture.height()) *
                                                    kScreenshotThumbnailWidth / capture.width()));
    return capture.scaled(kScreenshotThumbnailWidth, std::max(height, 1), Qt::IgnoreAspectRatio,
                          Qt::SmoothTransformation);
}

void saveScreenshots(QImage capture, const std::string& folder) {
    capture = capture.convertToFormat(QImage::Format_RGB32);
    writeWebAddress(capture);
    saveJpeg(capture, folder + kScreenshotFile);
    saveJpeg(screenshotThumbnail(capture), folder + kScreenshotThumbnailFile);
}

}  // namespace pixalto
