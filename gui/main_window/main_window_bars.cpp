// The main window's menu bar, toolbar, the two small toolbars beside the
// output lists and the pictures on all of them.
#include <QAction>
#include <QComboBox>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include "config/language_table.h"
#include "core/general_settings.h"
#include "gui/main_window/command_table.h"
#include "gui/main_window/main_window.h"

namespace pixalto {

namespace {

QString menuText(const char* key) { return QString::fromStdString(languageText("Menu", key)); }

const QPixmap* findPicture(const std::map<std::string, QPixmap>& table, const char* name) {
    const auto it = table.find(name);
    return it == table.end() || it->second.isNull() ? nullptr : &it->second;
}

void addEntries(QWidget* target, std::span<const int> entries, const MainWindow& window) {
    for (const int number : entries) {
        if (number == kSeparator) {
            if (auto* menu = qobject_cast<QMenu*>(target)) menu->addSeparator();
            if (auto* bar = qobject_cast<QToolBar*>(target)) bar->addSeparator();
        } else {
            target->addAction(window.action(number));
        }
    }
}

// A one-button toolbar that sits freely in the working area.
QToolBar* smallToolBar(QWidget* parent, QAction* action) {
    auto* bar = new QToolBar(parent);
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(16, 16));
    bar->setContentsMargins(0, 0, 0, 0);
    bar->layout()->setContentsMargins(0, 0, 0, 0);
    bar->layout()->setSpacing(0);
    bar->setStyleSheet(QStringLiteral("QToolBar { border: 0px; background: transparent; }"));
    bar->addAction(action);
    return bar;
}

}  // namespace

QIcon MainWindow::commandIcon(const char* name) const {
    const PictureTables& tables = parts_.pictures.tables();
    QIcon icon;
    if (const QPixmap* small = findPicture(tables.small, name)) icon.addPixmap(*small);
    if (const QPixmap* large = findPicture(tables.toolbar, name)) icon.addPixmap(*large);
    return icon;
}

QAction* MainWindow::action(int number) const {
    const auto it = actions_.find(number);
    return it == actions_.end() ? nullptr : it->second;
}

void MainWindow::buildActions() {
    for (const CommandInfo& command : commandTable()) {
        auto* action = new QAction(menuText(command.key), this);
        action->setToolTip(menuText(command.key));
        if (*command.shortcut) {
            action->setShortcut(QKeySequence(QString::fromLatin1(command.shortcut), QKeySequence::PortableText));
            action->setShortcutContext(Qt::WindowShortcut);
        }
        const int number = command.number;
        connect(action, &QAction::triggered, this, [this, number] { runCommand(number); });
        addAction(action);  // its shortcut works with the menu bar closed
        actions_[number] = action;
    }
}

void MainWindow::buildMenuBar() {
    menuBar()->clear();
    for (const MenuInfo& menuInfo : menuBarMenus()) {
        QMenu* menu = menuBar()->addMenu(menuText(menuInfo.key));
        addEntries(menu, menuInfo.entries, *this);
    }
    delete popup_;
    popup_ = new QMenu(this);
    addEntries(popup_, fileListPopupEntries(), *this);
}

void MainWindow::buildToolBar() {
    if (toolBar_) {
        removeToolBar(toolBar_);
        toolBar_->deleteLater();
    }
    toolBar_ = new QToolBar(this);
    toolBar_->setObjectName(QStringLiteral("mainToolBar"));
    toolBar_->setMovable(false);
    toolBar_->setFloatable(false);
    toolBar_->toggleViewAction()->setEnabled(false);
    const int edge = parts_.pictures.toolbarIconSize(settings_.general.uiSize);
    toolBar_->setIconSize(QSize(edge, edge));
    addEntries(toolBar_, toolBarEntries(), *this);
    addToolBar(Qt::TopToolBarArea, toolBar_);
    toolBar_->installEventFilter(this);
}

void MainWindow::buildSmallToolBars() {
    outputFolderBar_ = smallToolBar(container_, action(CmdSelectOutputFolder));
    optionsBar_ = smallToolBar(container_, action(CmdOutputFormatOptions));
}

void MainWindow::applyPictures() {
    for (const CommandInfo& command : commandTable()) action(command.number)->setIcon(commandIcon(command.icon));
    const PictureTables& tables = parts_.pictures.tables();
    if (const QPixmap* convert = findPicture(tables.window, "Convert")) {
        convertButton_->setIcon(QIcon(*convert));
        convertButton_->setIconSize(convert->deviceIndependentSize().toSize().boundedTo(QSize(96, 96)));
    } else {
        convertButton_->setIcon(QIcon());
        convertButton_->setText(menuText("Convert"));
    }
    convertButton_->setToolTip(menuText("Convert"));
    for (int i = 0; i < outputFormatList_->count(); ++i) outputFormatList_->setItemIcon(i, commandIcon("New"));
    for (int i = 0; i < outputFolderList_->count(); ++i)
        if (!outputFolderList_->itemText(i).isEmpty()) outputFolderList_->setItemIcon(i, commandIcon("FavFolder"));
    buildToolBar();
}

}  // namespace pixalto
