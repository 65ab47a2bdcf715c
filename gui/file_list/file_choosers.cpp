#include "gui/file_list/file_choosers.h"

#include <QFileDialog>
#include <QStringList>
#include <algorithm>

#include "config/language_table.h"
#include "core/format_catalogue.h"

namespace pixalto {

namespace {

QString qt(const std::string& text) { return QString::fromStdString(text); }

QString filterList(const std::vector<FileFilter>& filters) {
    QStringList entries;
    for (const FileFilter& f : filters) entries << qtFilterText(f);
    return entries.join(QStringLiteral(";;"));
}

std::string chosen(const QString& path) { return path.isEmpty() ? std::string() : path.toStdString(); }

FileFilter allFilesFilter() { return {languageText("Dialog", "All Files") + " (*.*)", {"*.*"}}; }

}  // namespace

QString qtFilterText(const FileFilter& filter) {
    QStringList patterns;
    for (const std::string& p : filter.patterns) patterns << qt(p);
    const QString list = patterns.join(QLatin1Char(' '));
    const QString text = qt(filter.text);
    if (text.endsWith(QStringLiteral("(") + list + QStringLiteral(")"))) return text;
    return text + QStringLiteral(" (") + list + QStringLiteral(")");
}

std::vector<FileFilter> inputFileFilters() {
    const std::vector<std::string> extensions = acceptedInputExtensions();
    std::vector<FileFilter> filters;
    FileFilter all{languageText("Dialog", "All Supported Files"), {}};
    for (const std::string& ext : extensions) all.patterns.push_back("*." + ext);
    filters.push_back(std::move(all));
    // One entry per description, in the order each description is first met;
    // the pattern of an extension met later stands in front.
    const size_t firstDescribed = filters.size();
    for (const std::string& ext : extensions) {
        const InputKind* kind = findInputKind(ext);
        const std::string description = kind ? kind->description : ext;
        auto it = std::find_if(filters.begin() + static_cast<std::ptrdiff_t>(firstDescribed), filters.end(),
                               [&](const FileFilter& f) { return f.text == description; });
        if (it == filters.end()) filters.push_back({description, {"*." + ext}});
        else it->patterns.insert(it->patterns.begin(), "*." + ext);
    }
    filters.push_back(allFilesFilter());
    return filters;
}

std::vector<FileFilter> listFileFilters() {
    return {{languageText("Dialog", "Text Files"), {"*.txt", "*.lst"}}, allFilesFilter()};
}

std::vector<std::string> QtFileChoosers::openFiles(const std::string& title, const std::string& start,
                                                   const std::vector<FileFilter>& filters) {
    QString selected = filters.empty() ? QString() : qtFilterText(filters.front());
    const QStringList files =
        QFileDialog::getOpenFileNames(parent_, qt(title), qt(start), filterList(filters), &selected);
    std::vector<std::string> out;
    out.reserve(static_cast<size_t>(files.size()));
    for (const QString& f : files) out.push_back(f.toStdString());
    return out;
}

std::string QtFileChoosers::openFile(const std::string& title, const std::string& start,
                                     const std::vector<FileFilter>& filters) {
    QString selected = filters.empty() ? QString() : qtFilterText(filters.front());
    return chosen(QFileDialog::getOpenFileName(parent_, qt(title), qt(start), filterList(filters), &selected));
}

std::string QtFileChoosers::saveFile(const std::string& title, const std::string& start,
                                     const std::vector<FileFilter>& filters) {
    QString selected = filters.empty() ? QString() : qtFilterText(filters.front());
    // Replacing an existing file is asked by the export itself (only for
    // non-empty files), so the dialog must not ask as well.
    return chosen(QFileDialog::getSaveFileName(parent_, qt(title), qt(start), filterList(filters), &selected,
                                               QFileDialog::DontConfirmOverwrite));
}

std::string QtFileChoosers::chooseFolder(const std::string& title, const std::string& start) {
    return chosen(QFileDialog::getExistingDirectory(parent_, qt(title), qt(start)));
}

}  // namespace pixalto
