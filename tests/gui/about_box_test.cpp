// The About box: how it closes, and where its links lead.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "config/language_table.h"
#include "gui/service_windows/about_box.h"
#include "gui/service_windows/link_label.h"
#include "tests/support/recording_doubles.h"

namespace pixalto {
namespace {

// The windows read their texts from the language table.
class AboutBoxWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() { loadLanguage(); }
};

QPixmap testBanner() {
    QPixmap banner(360, 40);
    banner.fill(Qt::darkCyan);
    return banner;
}

TEST_F(AboutBoxWindow, EnterEscapeAndOkAllCloseIt) {
    RecordingTargetOpener opener;
    const std::vector<std::pair<const char*, std::function<void(AboutBox&)>>> ways = {
        {"Escape", [](AboutBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }},
        {"Enter", [](AboutBox& box) { QTest::keyClick(&box, Qt::Key_Return); }},
        {"OK", [](AboutBox& box) { QTest::mouseClick(box.okButton(), Qt::LeftButton); }},
        {"close box", [](AboutBox& box) { box.close(); }},
    };
    for (const auto& [name, closeIt] : ways) {
        AboutBox box(nullptr, testBanner(), opener);
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box)) << name;
        closeIt(box);
        EXPECT_FALSE(box.isVisible()) << name;
    }
    EXPECT_TRUE(opener.opened.empty());
}

TEST_F(AboutBoxWindow, LinksOpenTheSiteAndTheMailAndLeaveTheBoxOpen) {
    RecordingTargetOpener opener;
    AboutBox box(nullptr, testBanner(), opener);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));

    QTest::mouseClick(box.mailLink(), Qt::LeftButton);
    QTest::mouseClick(box.webLink(), Qt::LeftButton);
    ASSERT_EQ(opener.opened.size(), 2u);
    EXPECT_TRUE(opener.opened[0].starts_with("mailto:")) << opener.opened[0];
    EXPECT_EQ(opener.opened[0], "mailto:support@corvane.example");
    EXPECT_EQ(opener.opened[1], "https://www.corvane.example/");
    EXPECT_TRUE(box.isVisible());

    // A press released outside the link opens nothing.
    QTest::mousePress(box.mailLink(), Qt::LeftButton);
    QTest::mouseRelease(box.mailLink(), Qt::LeftButton, {}, QPoint(-5, -5));
    EXPECT_EQ(opener.opened.size(), 2u);
}

TEST_F(AboutBoxWindow, HasItsDesignedLayout) {
    RecordingTargetOpener opener;
    AboutBox box(nullptr, testBanner(), opener);
    EXPECT_EQ(box.size(), QSize(360, 240));
    EXPECT_EQ(box.minimumSize(), box.maximumSize());  // not resizable
    EXPECT_EQ(box.windowTitle(), "About...");
    for (const LinkLabel* link : {box.webLink(), box.mailLink()}) {
        EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    }
    EXPECT_EQ(box.webLink()->text(), "https://www.corvane.example/");
    EXPECT_EQ(box.mailLink()->text(), "support@corvane.example");
    EXPECT_EQ(box.okButton()->geometry(), QRect(140, 200, 80, 25));
    EXPECT_TRUE(box.okButton()->isDefault());
    // The title and notice lines.
    QStringList texts;
    for (const QLabel* label : box.findChildren<QLabel*>()) texts << label->text();
    EXPECT_TRUE(texts.contains("Pixalto 2.9"));
    EXPECT_TRUE(texts.contains(QString::fromUtf8("Copyright \xC2\xA9 2026 Corvane. All rights reserved.")));
    EXPECT_TRUE(texts.contains("Web:"));
    EXPECT_TRUE(texts.contains("E-mail:"));
}

}  // namespace
}  // namespace pixalto
