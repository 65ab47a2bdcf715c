#pragma once
// The message boxes on QMessageBox: modal to the program's active window,
// one icon, the title and text from the language table, OK or Yes and No.
#include "config/message_boxes.h"

namespace pixalto {

class QtMessageBoxes : public MessageBoxes {
public:
    void showWarning(const std::string& text) override;
    void showError(const std::string& text) override;
    void showInfo(const std::string& title, const std::string& text) override;
    bool ask(Question question) override;
};

}  // namespace pixalto
