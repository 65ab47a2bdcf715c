#pragma once
// Test doubles of the desktop's interfaces: message boxes that record what
// they show and answer questions from a queue, and a target opener that
// records the targets.
#include <deque>
#include <string>
#include <vector>

#include "config/message_boxes.h"
#include "services/targets.h"

namespace pixalto {

// Records every box shown and answers questions from a queue (No when empty).
class RecordingMessageBoxes : public MessageBoxes {
public:
    struct Shown {
        BoxIcon icon;
        std::string title;
        std::string text;
        bool operator==(const Shown&) const = default;
    };
    std::vector<Shown> shown;
    std::vector<Question> asked;
    std::deque<bool> answers;

    void showWarning(const std::string& text) override;
    void showError(const std::string& text) override;
    void showInfo(const std::string& title, const std::string& text) override;
    bool ask(Question question) override;
};

class RecordingTargetOpener : public TargetOpener {
public:
    std::vector<std::string> opened;
    void openTarget(const std::string& target) override { opened.push_back(target); }
};

}  // namespace pixalto
