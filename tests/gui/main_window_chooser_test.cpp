// The add-input chooser: its size, its two picture buttons and their captions.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>

#include "gui/main_window/add_input_chooser.h"
#include "tests/gui/main_window_fixture.h"

namespace pixalto {
namespace {

TEST(AddInputChooser, TwoPictureButtonsWithCaptionsIn270By160) {
    loadLanguage();
    test::TestPictures pictures;
    QWidget parent;
    parent.setGeometry(200, 100, 800, 600);
    AddInputChooser chooser(pictures.tables(), &parent);
    EXPECT_EQ(chooser.size(), QSize(270, 160));
    EXPECT_EQ(chooser.windowTitle(), "Add Input Files...");
    EXPECT_EQ(chooser.geometry().center(), parent.geometry().center());
    EXPECT_EQ(chooser.filesButton()->geometry(), QRect(30, 30, 80, 80));
    EXPECT_EQ(chooser.folderButton()->geometry(), QRect(160, 30, 80, 80));
    EXPECT_FALSE(chooser.filesButton()->icon().isNull());
    EXPECT_EQ(chooser.focusWidget(), chooser.filesButton());

    std::map<std::string, QRect> captions;
    for (const QLabel* label : chooser.findChildren<QLabel*>()) captions[label->text().toStdString()] = label->geometry();
    EXPECT_EQ(captions, (std::map<std::string, QRect>{{"Add Input File...", QRect(10, 120, 120, 30)},
                                                      {"Add Input Folder...", QRect(140, 120, 120, 30)}}));
}

TEST(AddInputChooser, EachButtonClosesItWithItsChoiceAndEscapeWithNone) {
    loadLanguage();
    test::TestPictures pictures;
    {
        AddInputChooser chooser(pictures.tables(), nullptr);
        chooser.show();
        chooser.folderButton()->click();
        EXPECT_EQ(chooser.choice(), InputChoice::Folder);
        EXPECT_EQ(chooser.result(), QDialog::Accepted);
        EXPECT_FALSE(chooser.isVisible());
    }
    {
        AddInputChooser chooser(pictures.tables(), nullptr);
        chooser.show();
        chooser.filesButton()->click();
        EXPECT_EQ(chooser.choice(), InputChoice::Files);
    }
    {
        AddInputChooser chooser(pictures.tables(), nullptr);
        chooser.show();
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&chooser, &escape);
        EXPECT_EQ(chooser.choice(), InputChoice::None);
        EXPECT_FALSE(chooser.isVisible());
    }
}

}  // namespace
}  // namespace pixalto
