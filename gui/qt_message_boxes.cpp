#include "gui/qt_message_boxes.h"

#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>

#include "config/language_table.h"

namespace pixalto {

namespace {

QMessageBox::Icon qtIcon(BoxIcon icon) {
    switch (icon) {
    case BoxIcon::Information: return QMessageBox::Information;
    case BoxIcon::Warning: return QMessageBox::Warning;
    case BoxIcon::Error: return QMessageBox::Critical;
    case BoxIcon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// The table's texts break lines with CR LF; Qt wants LF alone.
QString boxText(const std::string& text) {
    QString qtext = QString::fromStdString(text);
    qtext.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return qtext;
}

QMessageBox::StandardButton showBox(BoxIcon icon, const std::string& title, const std::string& text,
                                    QMessageBox::StandardButtons buttons) {
    QMessageBox box(qtIcon(icon), boxText(title), boxText(text), buttons,
                    messageBoxOwner(QApplication::activeWindow()));
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace

QWidget* messageBoxOwner(QWidget* activeWindow) {
    if (activeWindow != nullptr) return activeWindow;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && qobject_cast<QMainWindow*>(top) != nullptr) return top;
    return nullptr;
}

void QtMessageBoxes::showWarning(const std::string& text) {
    showBox(BoxIcon::Warning, languageText("Msg", "Warning"), text, QMessageBox::Ok);
}

void QtMessageBoxes::showError(const std::string& text) {
    showBox(BoxIcon::Error, languageText("Msg", "Error"), text, QMessageBox::Ok);
}

void QtMessageBoxes::showInfo(const std::string& title, const std::string& text) {
    showBox(BoxIcon::Information, title, text, QMessageBox::Ok);
}

bool QtMessageBoxes::ask(Question question) {
    const QuestionText& q = questionText(question);
    return showBox(q.icon, languageText("Msg", q.titleKey), languageText("Msg", q.textKey),
                   QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace pixalto
