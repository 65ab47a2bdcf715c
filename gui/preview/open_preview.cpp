#include "gui/preview/open_preview.h"

#include <QComboBox>
#include <QAction>
#include <QItemSelectionModel>
#include <QScreen>
#include <algorithm>

#include "engine/run/source_pages.h"
#include "gui/file_list/file_list_model.h"
#include "gui/file_list/file_list_view.h"
#include "gui/main_window/command_table.h"
#include "gui/main_window/main_window.h"
#include "gui/preview/preview_window.h"
#include "platform/paths.h"

namespace pixalto {

namespace {

// The row the preview shows: the current row when selected, else the first
// selected one; -1 when none is.
int previewRow(const FileListView& view) {
    const QItemSelectionModel* selection = view.selectionModel();
    if (!selection || !selection->hasSelection()) return -1;
    if (selection->isSelected(view.currentIndex())) return view.currentIndex().row();
    const QModelIndexList rows = selection->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// The selected file (its first page) with the window's settings, output
// folder and format, as a run would convert it next.
std::optional<PreviewRequest> selectedFileRequest(MainWindow& window) {
    const int row = previewRow(*window.fileList());
    const FileListModel& rows = *window.fileRows();
    if (row < 0 || row >= rows.rowCount()) return std::nullopt;
    const std::string& path = rows.pathAt(row);
    const InputFileEntry* entry = nullptr;
    for (const InputFileEntry* candidate : rows.inputs().entries())
        if (candidate->path == path) entry = candidate;
    if (!entry) return std::nullopt;
    const std::vector<SourceFile> sources = sourceFilesOf({entry});
    if (sources.empty()) return std::nullopt;

    RunRequest request = window.choices().request;
    const std::string folder = window.outputFolderList()->currentText().trimmed().toStdString();
    request.outputFolder = withTrailingSeparator(folder);
    request.outputExtension = window.settings().conversion.outputFormat;
    return PreviewRequest{prepareRun(window.settings().conversion, request), sources.front(),
                          window.choices().sequence};
}

// Centred on the main window, as far as the main window's screen allows,
// and no larger than nine tenths of that screen.
void placeOver(QWidget& preview, const QWidget& window) {
    const QScreen* screen = window.screen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    if (screen) preview.resize(preview.size().boundedTo(area.size() * 0.9));
    QRect place(QPoint(), preview.frameGeometry().size());
    place.moveCenter(window.frameGeometry().center());
    if (screen) {
        place.moveLeft(std::max(area.left(), std::min(place.left(), area.right() + 1 - place.width())));
        place.moveTop(std::max(area.top(), std::min(place.top(), area.bottom() + 1 - place.height())));
    }
    preview.move(place.topLeft());
}

}  // namespace

PreviewWindow* openPreview(MainWindow& window) {
    auto* preview = window.findChild<PreviewWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (!preview) {
        preview = new PreviewWindow(&window, [&window] { return selectedFileRequest(window); });
        if (QItemSelectionModel* selection = window.fileList()->selectionModel()) {
            QObject::connect(selection, &QItemSelectionModel::selectionChanged, preview, &PreviewWindow::refresh);
            QObject::connect(selection, &QItemSelectionModel::currentChanged, preview, &PreviewWindow::refresh);
        }
        QObject::connect(&window, &MainWindow::settingsChanged, preview, &PreviewWindow::refresh);
        placeOver(*preview, window);
    }
    // The command's picture, of the theme in use now.
    if (const QAction* command = window.action(CmdPreview)) preview->setWindowIcon(command->icon());
    preview->show();
    preview->raise();
    preview->activateWindow();
    preview->refresh();
    return preview;
}

}  // namespace pixalto
