#include "gui/main_window/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QResizeEvent>
#include <QTimer>

#include "cli/command_line.h"
#include "config/language_table.h"
#include "engine/formats/output_format.h"
#include "gui/file_list/file_list_commands.h"
#include "gui/file_list/file_list_model.h"
#include "gui/file_list/file_list_view.h"
#include "gui/main_window/command_table.h"
#include "gui/main_window/window_state.h"

namespace pixalto {

namespace {

QString text(const char* group, const char* key) { return QString::fromStdString(languageText(group, key)); }

QRect qrect(const Box& b) { return {b.x, b.y, b.width, b.height}; }

}  // namespace

MainWindow::MainWindow(const DesktopParts& parts, DesktopSettings settings, const std::vector<Box>& screens)
    : parts_(parts), settings_(std::move(settings)) {
    setWindowTitle(QString::fromStdString(productTitle()));
    setMinimumSize(kMinimumWindowWidth, kMinimumWindowHeight);
    setAcceptDrops(true);

    const Box box = usableWindowBox(savedWindowBox(settings_.general), screens);
    resize(box.width, box.height);
    move(box.x, box.y);

    buildActions();
    buildMenuBar();
    statusField_ = new QLabel(this);
    statusField_->setContentsMargins(3, 0, 3, 0);
    statusBar()->addWidget(statusField_, 1);
    statusBar()->setSizeGripEnabled(true);
    buildWorkingArea();
    menuBar()->installEventFilter(this);
    statusBar()->installEventFilter(this);
    applyPictures();
    connectFileList();

    if (settings_.general.isMaximized) setWindowState(windowState() | Qt::WindowMaximized);
    fillOutputFormats();
    resetList();
}

MainWindow::~MainWindow() { removeOutputFolderRule(); }

// The file list's commands work on the window's widgets through one context.
void MainWindow::connectFileList() {
    if (!parts_.choosers) {
        ownChoosers_ = std::make_unique<QtFileChoosers>(this);
        parts_.choosers = ownChoosers_.get();
    }
    FileListContext& ctx = fileListContext_;
    ctx.window = this;
    ctx.settings = &settings_;
    ctx.choices = &choices_;
    ctx.model = rows_;
    ctx.view = fileList_;
    ctx.outputFolders = outputFolderList_;
    ctx.folderIcon = commandIcon("FavFolder");
    ctx.boxes = &parts_.boxes;
    ctx.choosers = parts_.choosers;
    ctx.setStatusText = [this](const std::string& status) { setStatusText(status); };
    ctx.postResize = [this] { QTimer::singleShot(0, this, &MainWindow::applyLayout); };
    installOutputFolderRule(ctx);

    connect(fileList_, &FileListView::popupMenuRequested, this, [this](const QPoint& at) { popup_->popup(at); });
    connect(fileList_, &FileListView::chooserRequested, this, [this] { runCommand(CmdAddInput); });
    connect(fileList_, &FileListView::deleteRequested, this, [this] { runCommand(CmdDelete); });
    connect(fileList_, &FileListView::previewRequested, this, [this] { runCommand(CmdPreview); });
}

void MainWindow::addPaths(const std::vector<std::string>& paths) {
    if (!paths.empty()) handleDroppedPaths(fileListContext_, paths);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    // The parts held during a run pass their drops on to the window.
    if (JobInProgress::current()) return;
    if (event->mimeData() && !droppedPaths(*event->mimeData()).empty()) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void MainWindow::dropEvent(QDropEvent* event) {
    const std::vector<std::string> paths = event->mimeData() ? droppedPaths(*event->mimeData()) : std::vector<std::string>{};
    if (paths.empty()) return;
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // The scan runs after the drag source has been answered.
    QTimer::singleShot(0, this, [this, paths] { addPaths(paths); });
}

void MainWindow::buildWorkingArea() {
    auto* central = new QWidget(this);
    setCentralWidget(central);
    container_ = new QWidget(central);

    rows_ = new FileListModel(this);
    fileList_ = new FileListView(container_);
    fileList_->setModel(rows_);

    outputFolderLabel_ = new QLabel(text("General", "Output Folder"), container_);
    outputFolderList_ = new QComboBox(container_);
    outputFolderList_->setEditable(false);
    connect(outputFolderList_, &QComboBox::activated, this,
            [this] { takeOutputFolderFromList(fileListContext_); });

    outputFormatLabel_ = new QLabel(text("General", "Output Format"), container_);
    outputFormatList_ = new QComboBox(container_);
    outputFormatList_->setEditable(false);
    connect(outputFormatList_, &QComboBox::currentIndexChanged, this, &MainWindow::takeOutputFormat);

    buildSmallToolBars();

    convertButton_ = new QToolButton(container_);
    convertButton_->setFocusPolicy(Qt::StrongFocus);
    connect(convertButton_, &QToolButton::clicked, this, [this] { runCommand(CmdConvert); });
}

int MainWindow::menuBarHeight() const { return menuBar()->isVisible() ? menuBar()->height() : 0; }
int MainWindow::toolBarHeight() const { return toolBar_ && toolBar_->isVisible() ? toolBar_->height() : 0; }
int MainWindow::statusBarHeight() const { return statusBar()->isVisible() ? statusBar()->height() : 0; }

void MainWindow::applyLayout() {
    const MainLayout layout =
        mainLayout(width(), height(), menuBarHeight(), toolBarHeight(), statusBarHeight());
    // The central widget begins below the toolbar; the container's place is
    // given from the top of the area below the menu bar.
    Box inCentral = layout.container;
    inCentral.y -= toolBarHeight();
    container_->setGeometry(qrect(inCentral));
    fileList_->setGeometry(qrect(layout.fileList));
    fileList_->setColumnWidth(0, layout.fileListColumnWidth);
    outputFolderLabel_->setGeometry(qrect(layout.outputFolderLabel));
    outputFolderList_->setGeometry(qrect(layout.outputFolderList));
    outputFolderBar_->setGeometry(qrect(layout.outputFolderButton));
    outputFormatLabel_->setGeometry(qrect(layout.outputFormatLabel));
    outputFormatList_->setGeometry(qrect(layout.outputFormatList));
    optionsBar_->setGeometry(qrect(layout.optionsButton));
    convertButton_->setGeometry(qrect(layout.convertButton));
    update();
}

// A bar whose height changes moves the working area: the layout rule runs
// with the bars' heights as they are now.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type == QEvent::Resize || type == QEvent::Show || type == QEvent::Hide) &&
        (watched == toolBar_ || watched == menuBar() || watched == statusBar()) && container_)
        applyLayout();
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    applyLayout();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (JobInProgress* job = JobInProgress::current()) {
        event->ignore();
        job->closeRequested();
        return;
    }
    recordWindowState(settings_.general);
    event->accept();
    emit closed();
}

void MainWindow::holdForJob(bool held) {
    centralWidget()->setEnabled(!held);
    if (toolBar_) toolBar_->setEnabled(!held);
    for (const auto& [number, command] : actions_)
        if (number != CmdExit) command->setEnabled(!held);
}

void MainWindow::recordWindowState(GeneralSettings& general) const {
    const Qt::WindowStates state = windowState();
    const WindowShowState show = (state & Qt::WindowMinimized)   ? WindowShowState::Minimized
                                 : (state & Qt::WindowMaximized) ? WindowShowState::Maximized
                                                                 : WindowShowState::Normal;
    pixalto::recordWindowState(general, show, {pos().x(), pos().y(), width(), height()});
}

void MainWindow::setStatusText(const std::string& status) { statusField_->setText(QString::fromStdString(status)); }

void MainWindow::fillOutputFormats() {
    {
        QSignalBlocker quiet(outputFormatList_);  // filling is no choice of the user's
        outputFormatList_->clear();
        const std::vector<const OutputFormatDescriptor*>& formats = outputFormats();
        int selected = -1;
        for (size_t i = 0; i < formats.size(); ++i) {
            const std::string extension = formats[i]->extension;
            if (extension.empty()) continue;
            if (extension == settings_.conversion.outputFormat) selected = outputFormatList_->count();
            outputFormatList_->addItem(commandIcon("New"), QString::fromStdString(outputFormatLabel(extension)),
                                       static_cast<int>(i));
        }
        outputFormatList_->setCurrentIndex(selected >= 0 ? selected : 0);
    }
    takeOutputFormat(outputFormatList_->currentIndex());
}

void MainWindow::takeOutputFormat(int index) {
    if (index < 0) return;
    const int position = outputFormatList_->itemData(index).toInt();
    const std::vector<const OutputFormatDescriptor*>& formats = outputFormats();
    if (position >= 0 && position < static_cast<int>(formats.size()))
        settings_.conversion.outputFormat = formats[static_cast<size_t>(position)]->extension;
    emit settingsChanged();
}

void MainWindow::refillOutputFolderList() {
    refillOutputFolders(fileListContext_);
    if (outputFolderList_->count() == 0) outputFolderList_->addItem(QString());  // no recent folders yet
}

void MainWindow::resetList() {
    refillOutputFolderList();
    choices_ = DesktopChoices{};
    choices_.sequence = startFileSequence();
    preferencesStartPage = 0;
    clearRows(fileListContext_);
    outputFolderList_->setCurrentIndex(-1);
    setStatusText(languageText("General", "Ready"));
    fileList_->setFocus();
}

void MainWindow::applyPreferences(int preferencesFormatIndex) {
    if (interfaceRefresh == 2) {
        parts_.pictures.reload(settings_.general);
        buildToolBar();
    } else if (interfaceRefresh == 1) {
        parts_.pictures.reload(settings_.general);
        applyPictures();  // menus, toolbars, Convert button and list entries
    }
    // The new toolbar gets its height when the window lays it out: the layout
    // rule runs again then (eventFilter), and once more after a posted resize.
    if (interfaceRefresh != 0) QCoreApplication::postEvent(this, new QResizeEvent(size(), size()));
    interfaceRefresh = 0;
    if (preferencesFormatIndex >= 0 && preferencesFormatIndex < outputFormatList_->count())
        outputFormatList_->setCurrentIndex(preferencesFormatIndex);
    const int keep = settings_.conversion.outFoldersNumber;
    if (outputFolderList_->count() != keep) refillOutputFolderList();
    emit settingsChanged();
}

}  // namespace pixalto
