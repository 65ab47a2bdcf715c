// The converter search window and the uninstall page.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "config/language_table.h"
#include "gui/service_windows/converter_search.h"
#include "gui/service_windows/uninstall_page.h"
#include "tests/support/recording_doubles.h"

namespace pixalto {
namespace {

// The windows read their texts from the language table.
class ConverterSearchWindow : public ::testing::Test {
protected:
    // Loaded once for the whole suite, before any window is built.
    static void SetUpTestSuite() { loadLanguage(); }
};

// The windows read their texts from the language table.
class UninstallPageWindow : public ::testing::Test {
protected:
    // Loaded once for the whole suite, before any window is built.
    static void SetUpTestSuite() { loadLanguage(); }
};

struct SearchCase {
    const char* from;
    const char* to;
    const char* opened;  // "" when the warning is shown instead
};

// Only letters and digits survive, lowercased: the slash and hyphen vanish from the second case
// and characters outside plain ASCII from the third, where the kept text "imagexportable" is cut
// to its first ten characters, "imagexport".
TEST_F(ConverterSearchWindow, CleansTheExtensionsOrWarnsAndStaysOpen) {
    const SearchCase cases[] = {
        {".PCX", " JPG ", "https://www.corvane.example/find/pcx-jpg/"},
        {"image/x-portable", "png", "https://www.corvane.example/find/imagexport-png/"},
        {"\xC3\xA4pcx", "tif\xC3\xBF", "https://www.corvane.example/find/pcx-tif/"},
        {".", "png", ""},
        {"pcx", "   ", ""},
        {"", "", ""},
    };
    // Each case gets fresh recorders and a fresh window, so nothing carries over between cases.
    for (const SearchCase& c : cases) {
        RecordingMessageBoxes boxes;
        RecordingTargetOpener opener;
        // Built without a parent, with the recorders taking the place of real boxes and the
        // browser.
        ConverterSearch window(nullptr, boxes, opener);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.fromField()->setText(QString::fromUtf8(c.from));
        window.toField()->setText(QString::fromUtf8(c.to));
        QTest::keyClick(window.toField(), Qt::Key_Return);  // Enter acts as Search

        // A non-empty expected address means the search should succeed.
        if (*c.opened) {
            EXPECT_EQ(opener.opened, std::vector<std::string>{c.opened}) << c.from;
            EXPECT_TRUE(boxes.shown.empty()) << c.from;
            // A successful search closes the window.
            EXPECT_FALSE(window.isVisible()) << c.from;
        } else {
            EXPECT_TRUE(opener.opened.empty()) << c.from;
            ASSERT_EQ(boxes.shown.size(), 1u) << c.from;
            EXPECT_EQ(boxes.shown[0].icon, BoxIcon::Warning);
            EXPECT_EQ(boxes.shown[0].text, "Please, fill all required fields and try again!");
            // After the warning the window stays open with the user's texts as typed, so they can
            // be corrected.
            EXPECT_TRUE(window.isVisible()) << c.from;
            EXPECT_EQ(window.fromField()->text(), QString::fromUtf8(c.from));  // texts unchanged
            EXPECT_EQ(window.toField()->text(), QString::fromUtf8(c.to));
        }
    }
}

TEST_F(ConverterSearchWindow, StartsEmptyWithTheFocusInFromAndEscapeCloses) {
    RecordingMessageBoxes boxes;
    RecordingTargetOpener opener;
    ConverterSearch window(nullptr, boxes, opener);
    // Size, title and default button are checked before showing, so they come from construction
    // alone.
    EXPECT_EQ(window.size(), QSize(370, 60));
    EXPECT_EQ(window.windowTitle(), "Find a File Converter");
    // As the default button, Search is what Enter triggers in the other test.
    EXPECT_TRUE(window.searchButton()->isDefault());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    EXPECT_TRUE(window.fromField()->text().isEmpty());
    EXPECT_TRUE(window.toField()->text().isEmpty());
    // The focus check needs the window shown and activated first.
    EXPECT_EQ(window.focusWidget(), window.fromField());
    // Escape closes the window without searching or warning.
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(opener.opened.empty());
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(UninstallPageWindow, NextOpensTheUninstallPageOnlyWhenTicked) {
    // Each state gets a fresh page and opener, since Next hides the page.
    for (const bool ticked : {true, false}) {
        RecordingTargetOpener opener;
        UninstallPage page(opener);
        EXPECT_EQ(page.size(), QSize(300, 100));
        EXPECT_EQ(page.windowTitle(), "Uninstall");
        // Because the box starts ticked, one click unticks it for the unticked case.
        EXPECT_TRUE(page.visitBox()->isChecked());  // ticked at the start
        EXPECT_EQ(page.visitBox()->text(), "Full Uninstall - Visit Uninstall Center");
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
        if (!ticked) QTest::mouseClick(page.visitBox(), Qt::LeftButton);
        EXPECT_EQ(page.visitBox()->isChecked(), ticked);
        // Next hides the page in both states; only a ticked box opens the uninstall address.
        QTest::mouseClick(page.nextButton(), Qt::LeftButton);
        EXPECT_FALSE(page.isVisible());
        if (ticked)
            EXPECT_EQ(opener.opened, std::vector<std::string>{"https://www.corvane.example/uninstall/pixalto/"});
        else
            EXPECT_TRUE(opener.opened.empty());
    }
}

TEST_F(UninstallPageWindow, TheCloseBoxOpensNothing) {
    RecordingTargetOpener opener;
    UninstallPage page(opener);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    // A programmatic close stands in for the close box; it must hide the page without opening
    // anything.
    page.close();
    EXPECT_FALSE(page.isVisible());
    EXPECT_TRUE(opener.opened.empty());
}

}  // namespace
}  // namespace pixalto
