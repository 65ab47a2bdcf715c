#pragma once
// A file list with its context in a bare window, scripted choosers, the
// recording message boxes, and a way to close the next progress window as
// soon as it appears (the user pressing its close box).
#include <gtest/gtest.h>

#include <QComboBox>
#include <QWidget>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "config/message_boxes.h"
#include "gui/file_list/file_choosers.h"
#include "gui/file_list/file_list_context.h"
#include "gui/file_list/file_list_model.h"
#include "gui/file_list/file_list_view.h"
#include "tests/support/recording_doubles.h"
#include "tests/support/test_support.h"

namespace pixalto::test {

// Answers the choosers from queues ("" or nothing when a queue is empty: a
// cancel) and records how each was opened.
class ScriptedChoosers : public FileChoosers {
public:
    struct Opened {
        std::string kind;  // "files", "file", "save", "folder"
        std::string title;
        std::string start;
        std::vector<FileFilter> filters;
    };
    std::vector<Opened> opened;
    std::deque<std::vector<std::string>> files;
    std::deque<std::string> file;
    std::deque<std::string> save;
    std::deque<std::string> folder;

    std::vector<std::string> openFiles(const std::string& title, const std::string& start,
                                       const std::vector<FileFilter>& filters) override;
    std::string openFile(const std::string& title, const std::string& start,
                         const std::vector<FileFilter>& filters) override;
    std::string saveFile(const std::string& title, const std::string& start,
                         const std::vector<FileFilter>& filters) override;
    std::string chooseFolder(const std::string& title, const std::string& start) override;
};

// Notes each progress window of the file list and, with closeEach, presses
// its close box once right after it is shown.
class ProgressWindowWatcher : public QObject {
public:
    ProgressWindowWatcher();
    ~ProgressWindowWatcher() override;
    bool closeEach = false;
    int shown = 0;
    std::vector<std::string> titles;
    std::vector<int> maxima;       // of each bar when shown
    std::vector<int> finalValues;  // of each bar when hidden
    std::vector<bool> modal;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class FileListTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a file (parents made) below the temporary folder; returns its path.
    std::string write(const std::string& relative, const std::string& bytes = "PCX bytes");
    std::string path(const std::string& relative) const { return (dir / relative).string(); }
    std::vector<std::string> rows() const { return model->paths(); }
    std::string lastStatus() const { return statusTexts.empty() ? std::string() : statusTexts.back(); }
    // Selects exactly these rows.
    void selectRows(const std::vector<int>& rows);
    std::vector<int> selectedRowList() const;
    // Every queued path of the model's list, in order.
    std::vector<std::string> queued() const;
    // Offers a path to the add-file rule of the model, as the window's
    // commands do (subfolders below the chosen input root).
    bool add(const std::string& path);

    TempDir dir;
    std::unique_ptr<QWidget> window;
    FileListModel* model = nullptr;
    FileListView* view = nullptr;
    QComboBox* outputFolders = nullptr;
    RecordingMessageBoxes boxes;
    ScriptedChoosers choosers;
    std::vector<std::string> statusTexts;
    DesktopSettings settings;
    DesktopChoices choices;
    FileListContext ctx;
};

}  // namespace pixalto::test
