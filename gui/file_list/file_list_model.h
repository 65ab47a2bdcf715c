#pragma once
// The rows of the window's file list: one full path per row, in the order the
// paths were added. A plain vector behind a one-column model, so the view asks
// only for the rows it shows and a list of 100,000 rows scrolls at once.
//
// Rows are appended in batches: any thread may enqueue a path (the folder
// scan does so from its own thread); the rows appear when the main thread
// flushes the queue, which one queued call per batch arranges.
#include <QAbstractListModel>
#include <mutex>
#include <string>
#include <vector>

namespace pixalto {

class FileListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit FileListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // "Filename" from the language table.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Main thread: the rows as they are now.
    const std::vector<std::string>& paths() const { return paths_; }
    const std::string& pathAt(int row) const { return paths_.at(static_cast<size_t>(row)); }

    // Any thread: queues a path; the first path of a batch posts the flush.
    void enqueue(std::string path);
    // Main thread: appends every queued path as rows (one insertion).
    void flushPending();

    // Main thread: removes the rows (sorted ascending, no repeats).
    void removeRowList(const std::vector<int>& sortedRows);
    // Main thread: removes every row and drops queued paths.
    void clear();

signals:
    // After a flush appended rows [firstRow, firstRow + count).
    void pathsAppended(int firstRow, int count);

private:
    std::vector<std::string> paths_;
    std::mutex pendingLock_;
    std::vector<std::string> pending_;
    bool flushPosted_ = false;
};

}  // namespace pixalto
