#pragma once
// The window's file list: one column, several whole rows selectable at once.
// It notes whether the user has worked with it yet: the window's Copy,
// Delete and Select All shortcuts act only after that, and only while the
// list has the keyboard focus (fileListCommandsActive).
#include <QTreeView>

namespace pixalto {

class FileListView : public QTreeView {
    Q_OBJECT
public:
    explicit FileListView(QWidget* parent = nullptr);

    // True once the user has clicked, typed, scrolled or tabbed into the list.
    bool hasReportedEvent() const { return reportedEvent_; }

signals:
    // A right click (or the menu key) while at least one row is selected.
    void popupMenuRequested(const QPoint& globalPos);
    // A double click anywhere in the list: open the add-input chooser.
    void chooserRequested();
    // The Delete key alone: the window's Delete command, as Ctrl+Del.
    void deleteRequested();
    // The Space key alone while a row is selected: the preview.
    void previewRequested();

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void noteEvent(const QEvent* event);
    bool reportedEvent_ = false;
};

// Commands 11 to 13 act only when this is true.
bool fileListCommandsActive(const FileListView& view);

}  // namespace pixalto
