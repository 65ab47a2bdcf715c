#pragma once
// The message boxes on QMessageBox: modal to the program's active window,
// one icon, the title and text from the language table, OK or Yes and No.
#include "config/message_boxes.h"

class QWidget;

namespace pixalto {

// The window a box belongs to: the active window, or, while none is active
// (just after start-up, before the window manager has activated the main
// window), the shown main window; null when there is neither.
QWidget* messageBoxOwner(QWidget* activeWindow);

class QtMessageBoxes : public MessageBoxes {
public:
    void showWarning(const std::string& text) override;
    void showError(const std::string& text) override;
    void showInfo(const std::string& title, const std::string& text) override;
    bool ask(Question question) override;
};

}  // namespace pixalto
