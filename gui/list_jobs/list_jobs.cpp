#include "gui/list_jobs/list_jobs.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "config/language_table.h"
#include "config/message_boxes.h"
#include "engine/run/jobs.h"
#include "gui/file_list/file_choosers.h"
#include "gui/file_list/file_list_commands.h"
#include "gui/file_list/file_list_model.h"
#include "gui/progress/job_progress.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "services/list_export.h"

namespace pixalto {

namespace {

// Line feeds in the file plus one: the import bar's maximum.
int importBarMaximum(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return 1;
    int64_t lines = 1;
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        for (const char* p = buffer; (p = static_cast<const char*>(std::memchr(p, '\n', buffer + n - p))); ++p)
            ++lines;
    std::fclose(file);
    return static_cast<int>(std::min<int64_t>(lines, INT_MAX));
}

// The proposed "list.txt" in the folder of the last list used.
std::string proposedListFile(const FileListContext& ctx) {
    return folderPart(ctx.choices->request.inputPath) + "list.txt";
}

struct ListJob {
    const char* titleKey;
    int maximum;
    JobBody body;
    Question stopQuestion;
    const char* stoppedKey;
    const char* completeKey;
    const InputIntake* intake = nullptr;  // the import's, for its refused names
};

JobOutcome runListJobDialog(FileListContext& ctx, const ListJob& job) {
    JobProgressWindow window(ctx.window, languageText("Dialog", job.titleKey), job.maximum);
    window.setObjectName(QStringLiteral("listJobProgress"));
    JobRun run;
    run.body = job.body;
    run.stopQuestion = job.stopQuestion;
    run.onPoll = [&ctx] { flushAddedFiles(ctx); };
    run.onEnded = [&ctx, &job](const JobOutcome& outcome) {
        if (!ctx.setStatusText) return;
        const std::string status = statusTextFor(outcome, job.stoppedKey, job.completeKey);
        ctx.setStatusText(job.intake ? withLineBreakNote(status, job.intake->lineBreaksRefused) : status);
    };
    JobControl control;
    return runJobDialog(window, *ctx.boxes, run, control);
}

}  // namespace

bool importList(FileListContext& ctx) {
    const std::string path =
        ctx.choosers->openFile(languageText("Dialog", "Import Input Files"), proposedListFile(ctx), listFileFilters());
    if (path.empty() || fileSizeOf(path) < 1) return false;
    RunRequest& request = ctx.choices->request;
    request.inputPath = path;
    InputIntake intake = ctx.model->intake(request.inputRoot);
    const JobBody body = [&intake, &path](JobControl& control) { importListFile(control, intake, path); };
    runListJobDialog(ctx, {"Import Progress", importBarMaximum(path), body, Question::BreakImport,
                           "Import is not complete", "Import complete", &intake});
    return true;
}

bool exportList(FileListContext& ctx) {
    const int rows = ctx.model->rowCount();
    if (rows == 0) {
        ctx.boxes->showWarning(languageText("Msg", "Empty input files"));
        return false;
    }
    const std::string chosen =
        ctx.choosers->saveFile(languageText("Dialog", "Export Input Files"), proposedListFile(ctx), listFileFilters());
    if (chosen.empty()) return false;
    const std::string path = exportFileName(chosen);
    if (exportNeedsOverwriteQuestion(path) && !ctx.boxes->ask(Question::OverwriteFile)) return false;
    ctx.choices->request.inputPath = path;
    const std::vector<std::string> paths = ctx.model->paths();
    const JobBody body = [&paths, &path](JobControl& control) { writeListFile(control, paths, path); };
    const JobOutcome outcome = runListJobDialog(
        ctx, {"Export Progress", rows, body, Question::BreakExport, "Export is not complete", "Export complete"});
    // A file that could not be written is an error, not an export of nothing.
    if (!outcome.stopped && outcome.resultCount == 0) {
        ctx.boxes->showError(fillPlaceholders(languageText("Msg", "Unable to save file"), path));
        return false;
    }
    return !outcome.stopped;
}

}  // namespace pixalto
