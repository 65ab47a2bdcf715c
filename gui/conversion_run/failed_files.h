#pragma once
// The files a desktop run could not convert, and why: collected while the
// run goes on, listed in a window of their own once it has ended.
#include <QDialog>
#include <mutex>
#include <string>
#include <vector>

class QListWidget;

namespace pixalto {

// Filled by the run's failure hook (on the worker's thread), read by the
// window's thread; each line is the file and its reason, as the console
// prints them.
class FailedFiles {
public:
    void add(const std::string& path, const std::string& reason);
    std::vector<std::string> lines() const;
    // How many of them failed the read-back check of a verifying run.
    size_t verificationFailures() const;

private:
    mutable std::mutex lock_;
    std::vector<std::string> lines_;
    size_t verificationFailures_ = 0;
};

// A resizable window with the lines, one row each, and OK.
class FailedFilesWindow : public QDialog {
    Q_OBJECT
public:
    FailedFilesWindow(QWidget* parent, const std::vector<std::string>& lines);
    QListWidget* list() const { return list_; }

private:
    QListWidget* list_;
};

}  // namespace pixalto
