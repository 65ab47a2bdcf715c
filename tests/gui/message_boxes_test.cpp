// The desktop's message boxes as the user meets them: a real QMessageBox
// with the title, text and icon of the language table, OK alone or Yes and
// No, and the answer the user clicks.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "config/language_table.h"
#include "gui/qt_message_boxes.h"

namespace pixalto {
namespace {

struct SeenBox {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    std::string title;
    std::string text;
    QMessageBox::StandardButtons buttons;
    bool modal = false;
};

class MessageBoxes : public ::testing::Test {
protected:
    void SetUp() override { loadLanguage(); }

    // Shows a box through the call, reads it as it stands on the screen and
    // presses the button.
    SeenBox seen(const std::function<void()>& show, QMessageBox::StandardButton press) {
        SeenBox box;
        bool found = false;
        QTimer::singleShot(0, [&] {
            auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!shown) return;
            found = true;
            box = {shown->icon(), shown->windowTitle().toStdString(), shown->text().toStdString(),
                   shown->standardButtons(), shown->isModal()};
            if (QAbstractButton* button = shown->button(press))
                button->click();
            else
                shown->reject();
        });
        show();
        EXPECT_TRUE(found) << "no message box was shown";
        return box;
    }

    QtMessageBoxes boxes;
};

TEST_F(MessageBoxes, WarningsErrorsAndInformationShowOkWithTheirTitles) {
    const struct {
        std::function<void(QtMessageBoxes&)> show;
        QMessageBox::Icon icon;
        const char* title;
    } cases[] = {
        {[](QtMessageBoxes& b) { b.showWarning("first line\r\nsecond line"); }, QMessageBox::Warning, "Warning"},
        {[](QtMessageBoxes& b) { b.showError("first line\r\nsecond line"); }, QMessageBox::Critical, "Error"},
        {[](QtMessageBoxes& b) { b.showInfo("Own title", "first line\r\nsecond line"); }, QMessageBox::Information,
         "Own title"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const SeenBox box = seen([&] { c.show(boxes); }, QMessageBox::Ok);
        EXPECT_EQ(box.icon, c.icon);
        EXPECT_EQ(box.title, c.title);
        EXPECT_EQ(box.text, "first line\nsecond line");  // one line break, not CR LF
        EXPECT_EQ(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        EXPECT_TRUE(box.modal);
    }
}

TEST_F(MessageBoxes, QuestionsShowTheirTextsAndAnswerWhatIsClicked) {
    const struct {
        Question question;
        QMessageBox::Icon icon;
        const char* title;
        const char* text;
    } cases[] = {
        {Question::BreakImport, QMessageBox::Warning, "Warning", "Do you want to break the import?"},
        {Question::BreakExport, QMessageBox::Warning, "Warning", "Do you want to break the export?"},
        {Question::OverwriteFile, QMessageBox::Warning, "Warning", "The file already exist. Do you want to overwrite it?"},
        {Question::BreakConversion, QMessageBox::Warning, "Warning", "Do you want to break the conversion?"},
        {Question::ResetToDefaults, QMessageBox::Question, "Reset to Defaults",
         "Are you sure you want to reset all your settings to the default values?"},
        {Question::CheckForUpdates, QMessageBox::Question, "Check for Updates", "Do you want to check for updates?"},
        {Question::DownloadUpdate, QMessageBox::Question, "New Update",
         "A new version of Pixalto is available! Are you ready to download it right now?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        for (const QMessageBox::StandardButton press : {QMessageBox::Yes, QMessageBox::No}) {
            bool answer = press == QMessageBox::No;
            const SeenBox box = seen([&] { answer = boxes.ask(c.question); }, press);
            EXPECT_EQ(answer, press == QMessageBox::Yes);
            EXPECT_EQ(box.icon, c.icon);
            EXPECT_EQ(box.title, c.title);
            EXPECT_EQ(box.text, c.text);
            EXPECT_EQ(box.buttons, QMessageBox::Yes | QMessageBox::No);
        }
    }
    // Closing the box (Escape, the window's close button) is No.
    bool closed = false;
    QTimer::singleShot(0, [&closed] {
        QWidget* box = QApplication::activeModalWidget();
        closed = box != nullptr;
        if (box) box->close();
    });
    const bool answer = boxes.ask(Question::BreakConversion);
    EXPECT_TRUE(closed) << "no box was shown";
    EXPECT_FALSE(answer);
}

}  // namespace
}  // namespace pixalto
