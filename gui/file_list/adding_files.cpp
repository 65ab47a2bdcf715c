// Getting files into the list: the file-added hook, the add-files and
// add-folder dialogs, the folder scan under its progress window, and drops.
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMimeData>
#include <QUrl>
#include <dirent.h>

#include <mutex>

#include "config/language_table.h"
#include "config/message_boxes.h"
#include "core/run_state.h"
#include "engine/input_file_list.h"
#include "engine/jobs.h"
#include "gui/file_list/file_choosers.h"
#include "gui/file_list/file_list_commands.h"
#include "gui/file_list/file_list_model.h"
#include "gui/progress/job_progress.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "services/recent_folders.h"

namespace pixalto {

namespace {

QMetaObject::Connection& outputFolderRuleConnection() {
    static QMetaObject::Connection connection;
    return connection;
}

bool isFolder(const std::string& path) { return fileSizeOf(path) == -2; }

void resetResultCount() {
    std::lock_guard<std::mutex> guard(progressLock());
    workerProgress().resultCount = 0;
}

// The first file added while the output folder list shows no text makes the
// scanned folder (or the file's own folder) the output folder.
void pickOutputFolder(FileListContext& ctx, int firstRow, int count) {
    ConversionJob& job = conversionJob();
    for (int row = firstRow; row < firstRow + count; ++row) {
        if (!ctx.outputFolders || !ctx.outputFolders->currentText().isEmpty()) return;
        const std::string folder = job.inputRoot.empty() ? folderPart(ctx.model->pathAt(row)) : job.inputRoot;
        pushRecentFolder(folder);
        job.outputFolder = folder;
        refillOutputFolders(ctx);
        if (!job.inputRoot.empty()) return;  // every later row would name the same folder
    }
}

// Lets the window repaint now and then during a long loop on the main
// thread. Input waits until the loop is over.
class RepaintPacer {
public:
    RepaintPacer() { clock_.start(); }
    void tick() {
        if (clock_.elapsed() < kPollMillis) return;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        clock_.restart();
    }

private:
    QElapsedTimer clock_;
};

// Entries directly inside a folder, "." and ".." not counted.
int countFolderEntries(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    int count = 0;
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view name = e->d_name;
        if (name != "." && name != "..") ++count;
    }
    ::closedir(dir);
    return count;
}

}  // namespace

void installFileAddedHook(FileListContext& ctx) {
    FileListModel* model = ctx.model;
    setFileAddedHook([model](const std::string& path) { model->enqueue(path); });
    QObject::disconnect(outputFolderRuleConnection());
    outputFolderRuleConnection() = QObject::connect(
        model, &FileListModel::pathsAppended, model, [&ctx](int first, int count) { pickOutputFolder(ctx, first, count); });
}

void removeFileAddedHook() {
    setFileAddedHook(nullptr);
    QObject::disconnect(outputFolderRuleConnection());
}

void flushAddedFiles(FileListContext& ctx) { ctx.model->flushPending(); }

bool selectInputFiles(FileListContext& ctx) {
    ConversionJob& job = conversionJob();
    const std::vector<std::string> files =
        ctx.choosers->openFiles(languageText("Dialog", "Select Input Files"), job.inputPath, inputFileFilters());
    bool added = false;
    RepaintPacer pacer;
    for (const std::string& file : files) {
        added = addInputFile(file) || added;
        pacer.tick();
    }
    job.inputPath.clear();
    flushAddedFiles(ctx);
    if (ctx.postResize) ctx.postResize();
    return added;
}

bool selectInputFolder(FileListContext& ctx) {
    ConversionJob& job = conversionJob();
    std::string start = job.inputRoot;
    if (start.empty() && !job.inputPath.empty()) start = folderPart(job.inputPath);
    const std::string folder = ctx.choosers->chooseFolder(languageText("Dialog", "Select Input Folder"), start);
    if (folder.empty() || !isFolder(folder)) return false;
    resetResultCount();
    job.inputRoot = withTrailingSeparator(folder);
    scanWithProgress(ctx);
    return true;
}

void scanWithProgress(FileListContext& ctx) {
    JobProgressWindow window(ctx.window, languageText("Dialog", "Import Progress"), 1);
    window.setObjectName(QStringLiteral("scanProgress"));
    window.setMaximum(countFolderEntries(withTrailingSeparator(conversionJob().inputRoot)));
    JobRun run;
    run.body = &scanInputFolder;
    run.stopQuestion = Question::BreakImport;
    run.onPoll = [&ctx] { flushAddedFiles(ctx); };
    run.onEnded = [&ctx](const JobOutcome& outcome) {
        if (ctx.setStatusText) ctx.setStatusText(statusTextFor(outcome, "Import is not complete", "Import complete"));
    };
    runJobDialog(window, *ctx.boxes, run);
}

std::vector<std::string> droppedPaths(const QMimeData& data) {
    std::vector<std::string> paths;
    if (!data.hasUrls()) return paths;
    for (const QUrl& url : data.urls()) {
        if (!url.isLocalFile()) continue;
        if (!url.host().isEmpty() && url.host() != QStringLiteral("localhost")) continue;
        // The path's own bytes: a name that is not valid UTF-8 stays intact.
        const QByteArray path = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
        if (!path.isEmpty() && !path.contains('\0')) paths.push_back(path.toStdString());
    }
    return paths;
}

void handleDrop(FileListContext& ctx, const QMimeData& data) {
    const std::vector<std::string> paths = droppedPaths(data);
    if (!paths.empty()) handleDroppedPaths(ctx, paths);
}

void handleDroppedPaths(FileListContext& ctx, const std::vector<std::string>& paths) {
    static bool handling = false;
    if (handling || paths.empty()) return;
    handling = true;
    resetResultCount();
    RepaintPacer pacer;
    for (const std::string& path : paths) {
        if (isFolder(path)) {
            conversionJob().inputRoot = withTrailingSeparator(path);
            scanWithProgress(ctx);
        } else {
            // (A folder is not offered: the add-file rule would take a
            // folder whose name ends in an accepted extension for a file.)
            addInputFile(path);
        }
        pacer.tick();
    }
    flushAddedFiles(ctx);
    handling = false;
}

}  // namespace pixalto
