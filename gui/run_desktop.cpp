#include "gui/run_desktop.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include "config/language_table.h"
#include "platform/dates.h"
#include "config/settings_file.h"
#include "core/format_catalogue.h"
#include "engine/formats/output_format.h"
#include "cli/command_line.h"
#include "engine/render/linked_layer.h"
#include "gui/main_window/handed_paths.h"
#include "gui/main_window/main_window.h"
#include "gui/pictures/picture_tables.h"
#include "gui/interrupt_watch.h"
#include "gui/qt_message_boxes.h"
#include "gui/qt_target_opener.h"
#include "gui/main_window/start_up.h"
#include "gui/service_windows/screenshot_mode.h"
#include "gui/service_windows/uninstall_page.h"
#include "platform/instance_channel.h"
#include "platform/interrupts.h"
#include "services/recent_folders.h"

namespace pixalto {

namespace {

bool hasValue(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

// Qt ends the process when its platform cannot start; without any display
// to talk to, say so instead.
bool displayAvailable() {
    return hasValue("QT_QPA_PLATFORM") || hasValue("DISPLAY") || hasValue("WAYLAND_DISPLAY");
}

std::vector<Box> screenAreas() {
    std::vector<Box> areas;
    QScreen* primary = QGuiApplication::primaryScreen();
    auto add = [&areas](const QScreen* screen) {
        const QRect r = screen->availableGeometry();
        areas.push_back({r.x(), r.y(), r.width(), r.height()});
    };
    if (primary) add(primary);
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen != primary) add(screen);
    return areas;
}

// The process's pictures: the built-in set with the theme of the settings over it.
class ProcessPictures : public DesktopPictures {
public:
    explicit ProcessPictures(GeneralSettings& general) {
        loadBuiltInPictures();
        scanThemePacks();
        loadTheme(general, true, true, true);
    }
    const PictureTables& tables() const override { return pictureTables(); }
    int toolbarIconSize(int uiSize) const override { return pixalto::toolbarIconSize(uiSize); }
    void reload(GeneralSettings& general) override {
        loadBuiltInPictures();
        loadTheme(general, true, true, true);
    }
};

// What the windows start from: the primary screen's size (for the default
// geometry), the settings of the file or the defaults alone, the texts and
// the format tables.
enum class SettingsSource { File, DefaultsOnly };
DesktopSettings prepareDesktopState(SettingsSource source) {
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        setPrimaryScreenSize(primary->geometry().width(), primary->geometry().height());
    DesktopSettings settings;
    if (source == SettingsSource::File)
        loadSettingsFrom(settingsFilePath(), settings.conversion, settings.general);
    else
        applyDesktopDefaults(settings.conversion, settings.general);
    loadLanguage();
    inputKinds();
    outputFormats();
    return settings;
}

int runMainWindow(const DesktopRequest& request) {
    DesktopSettings settings = prepareDesktopState(SettingsSource::File);
    ProcessPictures pictures(settings.general);

    QtMessageBoxes boxes;
    QtTargetOpener opener;
    MainWindow window({boxes, opener, pictures}, std::move(settings), screenAreas());
    QObject::connect(&window, &MainWindow::closed, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    window.show();
    QTimer::singleShot(0, &window, [&window, &request] { finishStartUp(window, request.paths, localDateValueNow()); });

    // Later starts hand their files over while the window is open.
    HandedPaths handed(window);
    std::optional<InstanceListener> listener;
    listener.emplace(instanceSocketPath(productTitle()),
                     [&handed](std::vector<std::string> paths) { handed.receive(std::move(paths)); });

    QApplication::exec();
    listener.reset();

    // Orderly shutdown: the window's state, the recent folders, the file, the guard.
    DesktopSettings& kept = window.settings();
    if (window.isVisible()) window.recordWindowState(kept.general);
    window.hide();
    forgetRecentFoldersWithoutHistory(kept.conversion.outFoldersHistory, kept.general.recentOutFolders);
    saveSettingsTo(settingsFilePath(), kept.conversion, kept.general);
    if (request.releaseInstanceGuard) request.releaseInstanceGuard();
    return 0;
}

// "-U" and "-T" neither read nor write the settings file: the texts are the
// built-in ones, and the screenshots show the desktop's defaults.
int runUninstallWindow() {
    loadLanguage();
    QtTargetOpener opener;
    return runUninstallPage(opener);
}

int runScreenshotWindow(const DesktopRequest& request) {
    DesktopSettings settings = prepareDesktopState(SettingsSource::DefaultsOnly);
    ProcessPictures pictures(settings.general);
    QtMessageBoxes boxes;
    QtTargetOpener opener;
    return runScreenshotMode(request.screenshotFolder, {boxes, opener, pictures}, std::move(settings),
                             screenAreas());
}

int runMode(const DesktopRequest& request) {
    switch (request.mode) {
    case DesktopRequest::Mode::MainWindow: return runMainWindow(request);
    case DesktopRequest::Mode::UninstallPage: return runUninstallWindow();
    case DesktopRequest::Mode::Screenshots: return runScreenshotWindow(request);
    }
    return 0;
}

}  // namespace

int runDesktop(const DesktopRequest& request) {
    if (!displayAvailable()) {
        std::fprintf(stderr, "Cannot open the desktop: no display (DISPLAY and WAYLAND_DISPLAY are not set)\n");
        return 0;
    }
    static int argc = 1;
    static char name[] = "pixalto";
    static char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(applicationIcon());
    useDrawingLayer(&linkedDrawingLayer());

    // A signal leaves every event loop: a run abandons what it writes, the
    // windows save what they keep, and then the process ends by the signal.
    InterruptWatch interrupts;
    QObject::connect(&interrupts, &InterruptWatch::interrupted, &app, [] { QCoreApplication::exit(); });
    const int result = runMode(request);
    if (interrupted()) endByInterrupt();
    return result;
}

}  // namespace pixalto
