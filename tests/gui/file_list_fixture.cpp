#include "tests/gui/file_list_fixture.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QItemSelectionModel>
#include <QProgressBar>

#include "config/language_table.h"
#include "core/general_settings.h"
#include "engine/inputs/input_file_list.h"
#include "engine/run/jobs.h"
#include "gui/file_list/file_list_commands.h"

namespace pixalto::test {

namespace {

template <typename T>
T takeFront(std::deque<T>& queue) {
    if (queue.empty()) return T{};
    T value = std::move(queue.front());
    queue.pop_front();
    return value;
}

}  // namespace

std::vector<std::string> ScriptedChoosers::openFiles(const std::string& title, const std::string& start,
                                                     const std::vector<FileFilter>& filters) {
    opened.push_back({"files", title, start, filters});
    return takeFront(files);
}

std::string ScriptedChoosers::openFile(const std::string& title, const std::string& start,
                                       const std::vector<FileFilter>& filters) {
    opened.push_back({"file", title, start, filters});
    return takeFront(file);
}

std::string ScriptedChoosers::saveFile(const std::string& title, const std::string& start,
                                       const std::vector<FileFilter>& filters) {
    opened.push_back({"save", title, start, filters});
    return takeFront(save);
}

std::string ScriptedChoosers::chooseFolder(const std::string& title, const std::string& start) {
    opened.push_back({"folder", title, start, {}});
    return takeFront(folder);
}

ProgressWindowWatcher::ProgressWindowWatcher() { qApp->installEventFilter(this); }
ProgressWindowWatcher::~ProgressWindowWatcher() { qApp->removeEventFilter(this); }

bool ProgressWindowWatcher::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Show && event->type() != QEvent::Hide) return false;
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (!dialog || (dialog->objectName() != "scanProgress" && dialog->objectName() != "listJobProgress"))
        return false;
    const auto* bar = dialog->findChild<QProgressBar*>();
    if (event->type() == QEvent::Hide) {
        finalValues.push_back(bar ? bar->value() : -1);
        return false;
    }
    ++shown;
    titles.push_back(dialog->windowTitle().toStdString());
    maxima.push_back(bar ? bar->maximum() : -1);
    modal.push_back(dialog->isModal());
    if (closeEach) QCoreApplication::postEvent(dialog, new QCloseEvent);
    return false;
}

void FileListTest::SetUp() {
    loadLanguage();
    settings.general.recentOutFolders.clear();
    settings.conversion.outFoldersNumber = 5;
    choices.sequence = startFileSequence();
    window = std::make_unique<QWidget>();
    window->resize(600, 400);
    model = new FileListModel(window.get());
    view = new FileListView(window.get());
    view->setModel(model);
    view->setGeometry(10, 10, 470, 208);
    outputFolders = new QComboBox(window.get());
    ctx.window = window.get();
    ctx.settings = &settings;
    ctx.choices = &choices;
    ctx.model = model;
    ctx.view = view;
    ctx.outputFolders = outputFolders;
    ctx.boxes = &boxes;
    ctx.choosers = &choosers;
    ctx.setStatusText = [this](const std::string& text) { statusTexts.push_back(text); };
    installOutputFolderRule(ctx);
}

void FileListTest::TearDown() {
    removeOutputFolderRule();
    window.reset();
}

std::string FileListTest::write(const std::string& relative, const std::string& bytes) {
    const auto p = dir / relative;
    std::filesystem::create_directories(p.parent_path());
    writeFile(p, bytes);
    return p.string();
}

void FileListTest::selectRows(const std::vector<int>& rowList) {
    QItemSelectionModel* selection = view->selectionModel();
    selection->clearSelection();
    for (const int row : rowList)
        selection->select(model->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

std::vector<int> FileListTest::selectedRowList() const {
    std::vector<int> out;
    for (const QModelIndex& index : view->selectionModel()->selectedRows()) out.push_back(index.row());
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> FileListTest::queued() const {
    std::vector<std::string> out;
    for (const InputFileEntry* entry : model->inputs().entries()) out.push_back(entry->path);
    return out;
}

bool FileListTest::add(const std::string& path) {
    InputIntake intake = model->intake(choices.request.inputRoot);
    return addInputFile(intake, path);
}

}  // namespace pixalto::test
