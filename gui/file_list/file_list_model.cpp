#include "gui/file_list/file_list_model.h"

#include <QMetaObject>

#include "config/language_table.h"

namespace pixalto {

FileListModel::FileListModel(QObject* parent) : QAbstractListModel(parent) {}

int FileListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(paths_.size());
}

QVariant FileListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.column() != 0 || index.row() >= rowCount()) return {};
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    return QString::fromStdString(paths_[static_cast<size_t>(index.row())]);
}

QVariant FileListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (section != 0 || orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return QString::fromStdString(languageText("General", "Filename"));
}

InputIntake FileListModel::intake(const std::string& inputRoot) {
    InputIntake intake{inputs_, inputRoot, [this](const std::string& path) { enqueue(path); }};
    intake.refuseLineBreaks = true;  // the list's export writes a path a line
    return intake;
}

void FileListModel::enqueue(std::string path) {
    bool post = false;
    {
        std::lock_guard<std::mutex> guard(pendingLock_);
        pending_.push_back(std::move(path));
        post = !flushPosted_;
        flushPosted_ = true;
    }
    if (post) QMetaObject::invokeMethod(this, &FileListModel::flushPending, Qt::QueuedConnection);
}

void FileListModel::flushPending() {
    std::vector<std::string> batch;
    {
        std::lock_guard<std::mutex> guard(pendingLock_);
        batch.swap(pending_);
        flushPosted_ = false;
    }
    if (batch.empty()) return;
    const int first = rowCount();
    const int count = static_cast<int>(batch.size());
    beginInsertRows(QModelIndex(), first, first + count - 1);
    if (paths_.empty()) {
        paths_ = std::move(batch);
    } else {
        paths_.insert(paths_.end(), std::make_move_iterator(batch.begin()), std::make_move_iterator(batch.end()));
    }
    endInsertRows();
    emit pathsAppended(first, count);
}

void FileListModel::removeRowList(const std::vector<int>& sortedRows) {
    if (sortedRows.empty()) return;
    for (const int row : sortedRows) inputs_.remove(pathAt(row));
    // Few runs of rows: remove run by run from the end, so the view keeps its
    // state. Many scattered rows: one reset is far cheaper than thousands of
    // removals, each of which shifts the rows after it.
    std::vector<std::pair<int, int>> runs;  // first, last
    for (const int row : sortedRows) {
        if (!runs.empty() && runs.back().second + 1 == row) runs.back().second = row;
        else runs.emplace_back(row, row);
    }
    constexpr size_t kMaxRunsRemovedOneByOne = 32;
    if (runs.size() <= kMaxRunsRemovedOneByOne) {
        for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
            beginRemoveRows(QModelIndex(), it->first, it->second);
            paths_.erase(paths_.begin() + it->first, paths_.begin() + it->second + 1);
            endRemoveRows();
        }
        return;
    }
    beginResetModel();
    std::vector<std::string> kept;
    kept.reserve(paths_.size() - sortedRows.size());
    size_t next = 0;
    for (size_t row = 0; row < paths_.size(); ++row) {
        if (next < sortedRows.size() && static_cast<size_t>(sortedRows[next]) == row) {
            ++next;
            continue;
        }
        kept.push_back(std::move(paths_[row]));
    }
    paths_ = std::move(kept);
    endResetModel();
}

void FileListModel::clear() {
    inputs_.clear();
    {
        std::lock_guard<std::mutex> guard(pendingLock_);
        pending_.clear();
    }
    beginResetModel();
    paths_.clear();
    paths_.shrink_to_fit();
    endResetModel();
}

}  // namespace pixalto
