/*
 * Records each box the code under test shows, with the title a real box would take from the
 * language table, so tests can compare whole boxes. ask records the question both as asked and as
 * a shown box, then answers from the queue.
 */
#include "tests/support/recording_doubles.h"

#include "config/language_table.h"

namespace pixalto {

void RecordingMessageBoxes::showWarning(const std::string& text) {
    shown.push_back({BoxIcon::Warning, languageText("Msg", "Warning"), text});
}

void RecordingMessageBoxes::showError(const std::string& text) {
    shown.push_back({BoxIcon::Error, languageText("Msg", "Error"), text});
}

void RecordingMessageBoxes::showInfo(const std::string& title, const std::string& text) {
    shown.push_back({BoxIcon::Information, title, text});
}

bool RecordingMessageBoxes::ask(Question question) {
    const QuestionText& q = questionText(question);
    asked.push_back(question);
    shown.push_back({q.icon, languageText("Msg", q.titleKey), languageText("Msg", q.textKey)});
    // An empty queue answers No, so tests that queue nothing take the No path.
    if (answers.empty()) return false;
    const bool yes = answers.front();
    answers.pop_front();
    return yes;
}

}  // namespace pixalto
