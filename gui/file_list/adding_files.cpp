// Getting files into the list: the output folder rule for new rows, the
// add-files and add-folder dialogs, the folder scan under its progress
// window, and drops.
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMimeData>
#include <QUrl>
#include <dirent.h>

#include "config/language_table.h"
#include "config/message_boxes.h"
#include "engine/inputs/input_file_list.h"
#include "engine/run/jobs.h"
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

// The first file added while the output folder list shows no text makes the
// scanned folder (or the file's own folder) the output folder.
void pickOutputFolder(FileListContext& ctx, int firstRow, int count) {
    RunRequest& request = ctx.choices->request;
    for (int row = firstRow; row < firstRow + count; ++row) {
        if (!ctx.outputFolders || !ctx.outputFolders->currentText().isEmpty()) return;
        const std::string folder =
            request.inputRoot.empty() ? folderPart(ctx.model->pathAt(row)) : request.inputRoot;
        pushRecentFolder(ctx.settings->general.recentOutFolders, ctx.settings->conversion.outFoldersNumber, folder);
        request.outputFolder = folder;
        refillOutputFolders(ctx);
        if (!request.inputRoot.empty()) return;  // every later row would name the same folder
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

void installOutputFolderRule(FileListContext& ctx) {
    QObject::disconnect(outputFolderRuleConnection());
    const auto pick = [&ctx](int first, int count) { pickOutputFolder(ctx, first, count); };
    outputFolderRuleConnection() = QObject::connect(ctx.model, &FileListModel::pathsAppended, ctx.model, pick);
}

void removeOutputFolderRule() { QObject::disconnect(outputFolderRuleConnection()); }

void flushAddedFiles(FileListContext& ctx) { ctx.model->flushPending(); }

bool selectInputFiles(FileListContext& ctx) {
    RunRequest& request = ctx.choices->request;
    const std::vector<std::string> files =
        ctx.choosers->openFiles(languageText("Dialog", "Select Input Files"), request.inputPath, inputFileFilters());
    bool added = false;
    RepaintPacer pacer;
    InputIntake intake = ctx.model->intake(request.inputRoot);
    for (const std::string& file : files) {
        added = addInputFile(intake, file) || added;
        pacer.tick();
    }
    request.inputPath.clear();
    flushAddedFiles(ctx);
    if (intake.lineBreaksRefused > 0 && ctx.setStatusText)
        ctx.setStatusText(withLineBreakNote("", intake.lineBreaksRefused));
    if (ctx.postResize) ctx.postResize();
    return added;
}

bool selectInputFolder(FileListContext& ctx) {
    RunRequest& request = ctx.choices->request;
    std::string start = request.inputRoot;
    if (start.empty() && !request.inputPath.empty()) start = folderPart(request.inputPath);
    const std::string folder = ctx.choosers->chooseFolder(languageText("Dialog", "Select Input Folder"), start);
    if (folder.empty() || !isFolder(folder)) return false;
    request.inputRoot = withTrailingSeparator(folder);
    JobControl control;
    scanWithProgress(ctx, control);
    return true;
}

void scanWithProgress(FileListContext& ctx, JobControl& control) {
    const std::string& root = ctx.choices->request.inputRoot;
    JobProgressWindow window(ctx.window, languageText("Dialog", "Import Progress"), 1);
    window.setObjectName(QStringLiteral("scanProgress"));
    window.setMaximum(countFolderEntries(withTrailingSeparator(root)));
    InputIntake intake = ctx.model->intake(root);
    JobRun run;
    run.body = [&intake](JobControl& own) { scanInputFolder(own, intake); };
    run.stopQuestion = Question::BreakImport;
    run.onPoll = [&ctx] { flushAddedFiles(ctx); };
    run.onEnded = [&ctx, &intake](const JobOutcome& outcome) {
        if (ctx.setStatusText)
            ctx.setStatusText(withLineBreakNote(statusTextFor(outcome, "Import is not complete", "Import complete"),
                                                intake.lineBreaksRefused));
    };
    runJobDialog(window, *ctx.boxes, run, control);
}

std::string withLineBreakNote(const std::string& status, int32_t refused) {
    if (refused <= 0) return status;
    const std::string note = fillPlaceholders(languageText("Msg", "Line break names"), std::to_string(refused));
    return status.empty() ? note : status + "; " + note;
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

namespace {
bool handling = false;  // a drop is in hand
}  // namespace

bool handlingDrop() { return handling; }

void handleDroppedPaths(FileListContext& ctx, const std::vector<std::string>& paths) {
    if (handling || paths.empty()) return;
    handling = true;
    // One count for the whole drop.
    JobControl control;
    RunRequest& request = ctx.choices->request;
    RepaintPacer pacer;
    int refused = 0;
    for (const std::string& path : paths) {
        if (isFolder(path)) {
            request.inputRoot = withTrailingSeparator(path);
            scanWithProgress(ctx, control);
        } else {
            // (A folder is not offered: the add-file rule would take a
            // folder whose name ends in an accepted extension for a file.)
            InputIntake intake = ctx.model->intake(request.inputRoot);
            if (!addInputFile(intake, path)) ++refused;
        }
        pacer.tick();
    }
    flushAddedFiles(ctx);
    if (refused > 0 && ctx.setStatusText)
        ctx.setStatusText(fillPlaceholders(languageText("Msg", "Files refused"), std::to_string(refused)));
    handling = false;
}

}  // namespace pixalto
