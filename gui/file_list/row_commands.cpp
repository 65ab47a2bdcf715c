// Copy, remove and select rows; the output folder list and its dialog.
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QItemSelectionModel>

#include <algorithm>

#include "config/language_table.h"
#include "core/general_settings.h"
#include "gui/file_list/file_choosers.h"
#include "gui/file_list/file_list_commands.h"
#include "gui/file_list/file_list_model.h"
#include "gui/file_list/file_list_view.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "services/recent_folders.h"

namespace pixalto {

namespace {

// Selected rows in list order. Read from the selection's ranges, so a
// selection of every row costs one range, not one index per row.
std::vector<int> selectedRows(const FileListView& view) {
    std::vector<int> rows;
    const QItemSelectionModel* selection = view.selectionModel();
    if (!selection) return rows;
    for (const QItemSelectionRange& range : selection->selection())
        for (int row = range.top(); row <= range.bottom(); ++row) rows.push_back(row);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

}  // namespace

void copySelectedRows(FileListContext& ctx) {
    if (ctx.model->rowCount() == 0) return;
    std::string text;
    for (const int row : selectedRows(*ctx.view)) {
        text += ctx.model->pathAt(row);
        text += "\r\n";
    }
    while (!text.empty() && text.back() == '\n') text.pop_back();
    while (!text.empty() && text.back() == '\r') text.pop_back();
    if (text.empty()) return;
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

void removeSelectedRows(FileListContext& ctx) {
    if (ctx.model->rowCount() == 0) return;
    const std::vector<int> rows = selectedRows(*ctx.view);
    if (rows.empty()) return;
    // Removing the first selected row again and again ends with the last
    // selected row at this position.
    int position = rows.back() - static_cast<int>(rows.size() - 1);
    ctx.model->removeRowList(rows);
    const int left = ctx.model->rowCount();
    QItemSelectionModel* selection = ctx.view->selectionModel();
    if (left == 0) {
        selection->clear();
        return;
    }
    if (position >= left) position = left - 1;
    selection->setCurrentIndex(ctx.model->index(position, 0),
                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void selectAllRows(FileListContext& ctx) {
    const int rows = ctx.model->rowCount();
    if (rows == 0) return;
    QItemSelectionModel* selection = ctx.view->selectionModel();
    selection->clearSelection();
    selection->select(QItemSelection(ctx.model->index(0, 0), ctx.model->index(rows - 1, 0)),
                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void clearRows(FileListContext& ctx) { ctx.model->clear(); }

void refillOutputFolders(FileListContext& ctx) {
    const OutputFolderRefill refill =
        refillOutputFolders(ctx.settings->general.recentOutFolders, ctx.settings->conversion.outFoldersNumber,
                            ctx.choices->request.outputFolder);
    if (!refill.changed || !ctx.outputFolders) return;
    // Filling the list is not the user choosing an entry.
    const QSignalBlocker blocker(ctx.outputFolders);
    ctx.outputFolders->clear();
    for (const std::string& folder : refill.choice.entries)
        ctx.outputFolders->addItem(ctx.folderIcon, QString::fromStdString(folder));
    ctx.outputFolders->setCurrentIndex(refill.choice.selected);
}

void takeOutputFolderFromList(FileListContext& ctx) {
    ctx.choices->request.outputFolder = ctx.outputFolders->currentText().toStdString();
}

void selectOutputFolder(FileListContext& ctx) {
    RunRequest& request = ctx.choices->request;
    std::string start = request.outputFolder;
    const std::string shown = ctx.outputFolders ? ctx.outputFolders->currentText().toStdString() : std::string();
    if (!shown.empty()) start = folderPart(shown);
    const std::string folder = ctx.choosers->chooseFolder(languageText("Dialog", "Select Output Folder"), start);
    if (!folder.empty() && fileSizeOf(folder) == -2) {
        pushRecentFolder(ctx.settings->general.recentOutFolders, ctx.settings->conversion.outFoldersNumber, folder);
        request.outputFolder = folder;
        refillOutputFolders(ctx);
    }
    if (ctx.postResize) ctx.postResize();
}

}  // namespace pixalto
