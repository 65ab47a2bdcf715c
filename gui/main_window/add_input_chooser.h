#pragma once
// The small window that asks whether to add files or a folder: two picture
// buttons with a caption under each.
#include <QDialog>

#include "gui/pictures/picture_tables.h"

class QToolButton;

namespace pixalto {

enum class InputChoice { None, Files, Folder };

class AddInputChooser : public QDialog {
    Q_OBJECT
public:
    AddInputChooser(const PictureTables& pictures, QWidget* parent);
    InputChoice choice() const { return choice_; }
    QToolButton* filesButton() const { return filesButton_; }
    QToolButton* folderButton() const { return folderButton_; }

private:
    QToolButton* pictureButton(const PictureTables& pictures, const char* picture, const char* key, int x,
                               InputChoice choice);
    InputChoice choice_ = InputChoice::None;
    QToolButton* filesButton_ = nullptr;
    QToolButton* folderButton_ = nullptr;
};

// Shows the chooser centred on parent until a button, Escape or the close
// box ends it, and says what was picked.
InputChoice askInputKind(const PictureTables& pictures, QWidget* parent);

}  // namespace pixalto
