#include "gui/main_window/add_input_chooser.h"

#include <QLabel>
#include <QToolButton>

#include "config/language_table.h"
#include "gui/dialog_flags.h"

namespace pixalto {

namespace {

constexpr int kWidth = 270;
constexpr int kHeight = 160;
constexpr int kButtonEdge = 80;
constexpr int kButtonTop = 30;
constexpr int kCaptionTop = 120;
constexpr int kCaptionWidth = 120;
constexpr int kCaptionHeight = 30;

QString menuText(const char* key) { return QString::fromStdString(languageText("Menu", key)); }

}  // namespace

AddInputChooser::AddInputChooser(const PictureTables& pictures, QWidget* parent) : QDialog(parent) {
    setWindowTitle(menuText("Select Input Files"));
    setWindowFlags(titleAndCloseFlags());
    setFixedSize(kWidth, kHeight);
    setModal(true);
    filesButton_ = pictureButton(pictures, "InFiles", "Select Input File", 30, InputChoice::Files);
    folderButton_ = pictureButton(pictures, "InFolder", "Select Input Folder", 160, InputChoice::Folder);
    setTabOrder(filesButton_, folderButton_);
    filesButton_->setFocus();
    if (parent) {
        const QRect outer = parent->geometry();
        move(outer.x() + (outer.width() - kWidth) / 2, outer.y() + (outer.height() - kHeight) / 2);
    }
}

QToolButton* AddInputChooser::pictureButton(const PictureTables& pictures, const char* picture, const char* key,
                                            int x, InputChoice choice) {
    auto* button = new QToolButton(this);
    button->setGeometry(x, kButtonTop, kButtonEdge, kButtonEdge);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setAutoRaise(false);
    const auto it = pictures.window.find(picture);
    if (it != pictures.window.end() && !it->second.isNull()) {
        button->setIcon(QIcon(it->second));
        button->setIconSize(it->second.deviceIndependentSize().toSize().boundedTo(QSize(72, 72)));
    }
    button->setToolTip(menuText(key));
    connect(button, &QToolButton::clicked, this, [this, choice] {
        choice_ = choice;
        accept();
    });

    // The caption is text only; it takes no clicks and no focus.
    auto* caption = new QLabel(menuText(key), this);
    caption->setGeometry(x - 20, kCaptionTop, kCaptionWidth, kCaptionHeight);
    caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    caption->setWordWrap(true);
    return button;
}

InputChoice askInputKind(const PictureTables& pictures, QWidget* parent) {
    AddInputChooser chooser(pictures, parent);
    chooser.exec();
    chooser.hide();
    return chooser.choice();
}

}  // namespace pixalto
