/*
 * Maps each Question to its text key, title key and icon through a fixed table indexed by the
 * enumerator's number.
 */
#include "config/message_boxes.h"

#include <array>

namespace pixalto {

namespace {

// Rows must stay in the enum's declaration order, since questionText indexes by the enumerator;
// at() throws std::out_of_range for a number outside the seven rows.
constexpr std::array<QuestionText, 7> kQuestionTexts = {{
    {"Ask break import", "Warning", BoxIcon::Warning},                // Question::BreakImport
    {"Ask break export", "Warning", BoxIcon::Warning},                // Question::BreakExport
    {"Ask overwrite file", "Warning", BoxIcon::Warning},              // Question::OverwriteFile
    {"Ask break conversion", "Warning", BoxIcon::Warning},            // Question::BreakConversion
    {"Ask reset to defaults", "Reset to Defaults", BoxIcon::Question},  // Question::ResetToDefaults
    {"Ask check for updates", "Check for Updates", BoxIcon::Question},  // Question::CheckForUpdates
    {"New Update Text", "New Update", BoxIcon::Question},             // Question::DownloadUpdate
}};

}  // namespace

const QuestionText& questionText(Question q) { return kQuestionTexts.at(static_cast<std::size_t>(q)); }

}  // namespace pixalto
