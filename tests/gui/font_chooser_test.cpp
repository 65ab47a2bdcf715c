// The watermark font row's "..." with the system's own font chooser: it opens
// on the selected font, OK without a change keeps that font and the list as
// they were, Cancel changes nothing, another face is added.
#include <QFontDialog>
#include <QFontInfo>
#include <QTimer>
#include <functional>

#include "gui/preferences/choosers.h"
#include "tests/gui/preferences_fixture.h"

namespace pixalto::test {
namespace {

// What the chooser showed when it opened.
struct Opened {
    QString family;
    int pointSize = 0;
};

class SystemFontChooser : public PreferencesTest {
protected:
    void SetUp() override {
        PreferencesTest::SetUp();
        context.choosers.font = systemChoosers().font;
        settings.wmFonts = "Arial,Tahoma,Verdana";
        settings.wmFont = "Arial";
        settings.wmFontSize = 14;
    }

    // Clicks the font row's "..." and, once the chooser is up, notes what it
    // shows and answers it with act.
    Opened chooseWith(const std::function<void(QFontDialog&)>& act) {
        Opened opened;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* chooser = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
            if (!chooser) return;
            poll.stop();
            opened = {chooser->currentFont().family(), chooser->currentFont().pointSize()};
            act(*chooser);
        });
        poll.start();
        find<QPushButton>("wmFont.more")->click();
        return opened;
    }
};

// The face that fontconfig gives for a name.
QString faceFor(const QString& family) { return QFontInfo(QFont(family)).family(); }

TEST_F(SystemFontChooser, OpensOnTheSelectedFontAndOkWithoutAChangeKeepsIt) {
    struct Case {
        const char* font;
        int size;
    };
    // A name fontconfig stands a substitute in for, and an installed family.
    for (const Case c : {Case{"Arial", 14}, Case{"DejaVu Serif", 22}}) {
        settings.wmFonts = std::string("Tahoma,Verdana,") + c.font;
        settings.wmFont = c.font;
        settings.wmFontSize = c.size;
        open();
        const QStringList before = entries(list("wmFont"));
        const Opened opened = chooseWith([](QFontDialog& d) { d.accept(); });
        EXPECT_EQ(opened.family, faceFor(c.font)) << c.font;
        EXPECT_EQ(opened.pointSize, c.size) << c.font;
        EXPECT_EQ(list("wmFont")->currentText(), c.font);
        EXPECT_EQ(entries(list("wmFont")), before);
        EXPECT_EQ(settings.wmFonts, std::string("Tahoma,Verdana,") + c.font);
        click("ok");
        EXPECT_EQ(settings.wmFont, c.font);
        EXPECT_EQ(settings.wmFontSize, c.size);
    }
    EXPECT_EQ(faceFor("DejaVu Serif"), "DejaVu Serif") << "the fonts of the install script are missing";
}

TEST_F(SystemFontChooser, CancelChangesNothing) {
    open();
    chooseWith([](QFontDialog& d) {
        d.setCurrentFont(QFont("DejaVu Serif", 30));
        d.reject();
    });
    EXPECT_EQ(list("wmFont")->currentText(), "Arial");
    EXPECT_EQ(entries(list("wmFont")), (QStringList{"Arial", "Tahoma", "Verdana"}));
    EXPECT_EQ(field("wmFontSize")->text(), "14");
    click("cancel");
    EXPECT_EQ(settings.wmFonts, "Arial,Tahoma,Verdana");
    EXPECT_EQ(settings.wmFont, "Arial");
}

TEST_F(SystemFontChooser, AnotherFaceIsAddedAndSelected) {
    open();
    chooseWith([](QFontDialog& d) {
        d.setCurrentFont(QFont("DejaVu Serif", 18));
        d.accept();
    });
    EXPECT_EQ(list("wmFont")->currentText(), "DejaVu Serif");
    EXPECT_EQ(settings.wmFonts, "Arial,Tahoma,Verdana,DejaVu Serif");
    EXPECT_EQ(field("wmFontSize")->text(), "18");
}

}  // namespace
}  // namespace pixalto::test
