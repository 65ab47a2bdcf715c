#pragma once
// The file and folder choosers of the file list's commands. The window uses
// Qt's dialogs (QtFileChoosers); tests hand in scripted answers instead.
#include <QString>
#include <string>
#include <vector>

class QWidget;

namespace pixalto {

// One entry of a chooser's filter list: the text shown and its patterns.
struct FileFilter {
    std::string text;                   // "All Supported Files"
    std::vector<std::string> patterns;  // "*.pcx", ...
};

class FileChoosers {
public:
    virtual ~FileChoosers() = default;
    // Several existing files; empty when cancelled. The first filter is preselected.
    virtual std::vector<std::string> openFiles(const std::string& title, const std::string& start,
                                               const std::vector<FileFilter>& filters) = 0;
    // One existing file, or "" when cancelled.
    virtual std::string openFile(const std::string& title, const std::string& start,
                                 const std::vector<FileFilter>& filters) = 0;
    // A file name to write, or "" when cancelled. Replacing is asked by the caller.
    virtual std::string saveFile(const std::string& title, const std::string& start,
                                 const std::vector<FileFilter>& filters) = 0;
    // A folder, or "" when cancelled.
    virtual std::string chooseFolder(const std::string& title, const std::string& start) = 0;
};

// Qt's file dialogs, parented to a window.
class QtFileChoosers : public FileChoosers {
public:
    explicit QtFileChoosers(QWidget* parent) : parent_(parent) {}
    std::vector<std::string> openFiles(const std::string& title, const std::string& start,
                                       const std::vector<FileFilter>& filters) override;
    std::string openFile(const std::string& title, const std::string& start,
                         const std::vector<FileFilter>& filters) override;
    std::string saveFile(const std::string& title, const std::string& start,
                         const std::vector<FileFilter>& filters) override;
    std::string chooseFolder(const std::string& title, const std::string& start) override;

private:
    QWidget* parent_;
};

// "Text (*.a *.b)": a filter entry as Qt's dialogs take it. The text is kept
// as it is when it already ends with its own pattern list ("All Files (*.*)").
QString qtFilterText(const FileFilter& filter);

// The add-files dialog's filters: "All Supported Files" with every accepted
// extension, one entry per input description, then "All Files (*.*)".
std::vector<FileFilter> inputFileFilters();
// The list import and export dialogs' filters: "Text Files" (*.txt, *.lst)
// and "All Files (*.*)".
std::vector<FileFilter> listFileFilters();

}  // namespace pixalto
