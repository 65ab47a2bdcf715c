#pragma once
// The rows of the window's file list: one full path per row, in the order the
// paths were added. A plain vector behind a one-column model, so the view asks
// only for the rows it shows and a list of 100,000 rows scrolls at once.
//
// The model owns the files queued for conversion (its InputFileList): a job
// that adds files adds them there through the model's intake, which also
// queues each added path as a row. Rows are appended in batches: any thread
// may enqueue a path (the folder scan does so from its own thread); the rows
// appear when the main thread flushes the queue, which one queued call per
// batch arranges.
#include <QAbstractListModel>
#include <mutex>
#include <string>
#include <vector>

#include "engine/inputs/input_file_list.h"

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

    // The files queued for conversion. Written only by the intake's job and
    // the main thread's commands, never while a conversion reads it.
    const InputFileList& inputs() const { return inputs_; }
    // Where the add-file rule puts files for these rows: the list, and a row
    // queued for each path added. inputRoot gives the files' subfolders.
    // Names holding a line break are refused and counted in the intake.
    InputIntake intake(const std::string& inputRoot);

    // Any thread: queues a path; the first path of a batch posts the flush.
    void enqueue(std::string path);
    // Main thread: appends every queued path as rows (one insertion).
    void flushPending();

    // Main thread: removes the rows (sorted ascending, no repeats) and their
    // files from the list.
    void removeRowList(const std::vector<int>& sortedRows);
    // Main thread: removes every row and every file, and drops queued paths.
    void clear();

signals:
    // After a flush appended rows [firstRow, firstRow + count).
    void pathsAppended(int firstRow, int count);

private:
    InputFileList inputs_;
    std::vector<std::string> paths_;
    std::mutex pendingLock_;
    std::vector<std::string> pending_;
    bool flushPosted_ = false;
};

}  // namespace pixalto
