#include "gui/file_list/file_list_view.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>

namespace pixalto {

FileListView::FileListView(QWidget* parent) : QTreeView(parent) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);  // rows are measured once, not one by one
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTextElideMode(Qt::ElideMiddle);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    // The window sets the column's width; nothing measures the rows' texts.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::Interactive);
    header()->setSectionsMovable(false);
}

void FileListView::noteEvent(const QEvent* event) {
    if (reportedEvent_) return;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
        break;
    case QEvent::FocusIn: {
        // Focus the window gives on its own (at start, on activation) is not
        // the user's doing.
        const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
        if (reason != Qt::MouseFocusReason && reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason &&
            reason != Qt::ShortcutFocusReason)
            return;
        break;
    }
    default:
        return;
    }
    reportedEvent_ = true;
}

bool FileListView::event(QEvent* event) {
    noteEvent(event);
    return QTreeView::event(event);
}

bool FileListView::viewportEvent(QEvent* event) {
    noteEvent(event);
    return QTreeView::viewportEvent(event);
}

void FileListView::keyPressEvent(QKeyEvent* event) {
    // Copy, Delete and Select All belong to the window's commands with their
    // own rule; the view's built-in versions would bypass it.
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::SelectAll) ||
        (event->key() == Qt::Key_Delete && event->modifiers() == Qt::ControlModifier)) {
        event->ignore();
        return;
    }
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        event->accept();
        emit deleteRequested();
        return;
    }
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier && selectionModel() &&
        selectionModel()->hasSelection()) {
        event->accept();
        emit previewRequested();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void FileListView::mouseDoubleClickEvent(QMouseEvent* event) {
    QTreeView::mouseDoubleClickEvent(event);
    emit chooserRequested();
}

void FileListView::contextMenuEvent(QContextMenuEvent* event) {
    if (selectionModel() && selectionModel()->hasSelection()) emit popupMenuRequested(event->globalPos());
    event->accept();
}

bool fileListCommandsActive(const FileListView& view) {
    return view.hasReportedEvent() && (view.hasFocus() || QApplication::focusWidget() == &view);
}

}  // namespace pixalto
