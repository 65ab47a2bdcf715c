// The Transform, Adjustment, Frame, Watermark and Advanced pages: their
// scales, rules, choosers and read-back.
#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QScrollArea>
#include <QTreeWidget>
#include <QWheelEvent>
#include <functional>

#include "gui/preferences/colour_text.h"
#include "tests/gui/preferences_fixture.h"

namespace pixalto::test {
namespace {

TEST_F(PreferencesTest, GammaShowsHundredthsWithTwoDecimals) {
    const struct {
        float gamma;
        int slider;
        const char* text;
    } cases[] = {{2.2f, 220, "2.20"}, {1.0f, 100, "1.00"}, {0.01f, 1, "0.01"}, {9.99f, 999, "9.99"}, {0.005f, 1, "0.01"}};
    for (const auto& c : cases) {
        settings.imageGamma = c.gamma;
        open();
        EXPECT_EQ(slider("imageGamma")->value(), c.slider) << c.gamma;
        EXPECT_EQ(spin("imageGamma")->lineEdit()->text(), c.text) << c.gamma;
    }
}

TEST_F(PreferencesTest, TypedGammaIsClampedAndRewritten) {
    const struct {
        QString typed;
        int value;
        QString shown;
    } cases[] = {{"0", 1, "0.01"}, {"12", 999, "9.99"}, {"2.2", 220, "2.20"}, {"0.5", 50, "0.50"},
                 {"3.456", 345, "3.45"}, {"", 1, "0.01"}, {"x", 100, "1.00"}};
    for (const auto& c : cases) {
        open();
        ValueSpin* box = spin("imageGamma");
        type(box, c.typed);
        finishEditing(box);
        EXPECT_EQ(box->value(), c.value) << c.typed.toStdString();
        EXPECT_EQ(slider("imageGamma")->value(), c.value) << c.typed.toStdString();
        EXPECT_EQ(box->lineEdit()->text(), c.shown) << c.typed.toStdString();
    }
}

TEST_F(PreferencesTest, GammaSliderAndArrowsRewriteTheText) {
    open();
    slider("imageGamma")->setValue(345);
    EXPECT_EQ(spin("imageGamma")->lineEdit()->text(), "3.45");
    QTest::keyClick(spin("imageGamma"), Qt::Key_Up);
    EXPECT_EQ(spin("imageGamma")->lineEdit()->text(), "3.46");
    EXPECT_EQ(slider("imageGamma")->value(), 346);
    click("ok");
    EXPECT_FLOAT_EQ(settings.imageGamma, 3.46f);
}

TEST_F(PreferencesTest, BrightnessAndContrastRunTheirSlidersShiftedBy100) {
    settings.imageBrightness = -30;
    settings.imageContrast = 100;
    open();
    EXPECT_EQ(slider("imageBrightness")->value(), 70);
    EXPECT_EQ(spin("imageBrightness")->value(), -30);
    EXPECT_EQ(slider("imageContrast")->value(), 200);
    slider("imageBrightness")->setValue(150);
    EXPECT_EQ(spin("imageBrightness")->lineEdit()->text(), "50");
    type(spin("imageContrast"), "-250");
    EXPECT_EQ(spin("imageContrast")->value(), -100);
    EXPECT_EQ(spin("imageContrast")->lineEdit()->text(), "-100");
    EXPECT_EQ(slider("imageContrast")->value(), 0);
    click("ok");
    EXPECT_EQ(settings.imageBrightness, 50);
    EXPECT_EQ(settings.imageContrast, -100);
}

TEST_F(PreferencesTest, ColourCorrectionIsDerivedAtOk) {
    const struct {
        int brightness, contrast;
        const char* gamma;
        bool invert;
        int correction;
    } cases[] = {{0, 0, "1.00", false, 0}, {0, 0, "1.00", true, 1}, {5, 0, "1.00", false, 1},
                 {0, -1, "1.00", false, 1}, {0, 0, "1.01", false, 1}};
    for (const auto& c : cases) {
        settings.doImageColorCorrection = 1 - c.correction;
        open();
        spin("imageBrightness")->setValue(c.brightness);
        spin("imageContrast")->setValue(c.contrast);
        type(spin("imageGamma"), c.gamma);
        find<QCheckBox>("imageInvert")->setChecked(c.invert);
        click("ok");
        EXPECT_EQ(settings.doImageColorCorrection, c.correction) << c.brightness << c.contrast << c.gamma << c.invert;
    }
}

TEST_F(PreferencesTest, CheckBoxesEnableTheirRows) {
    const struct {
        const char* check;
        std::vector<const char*> rows;
    } cases[] = {
        {"doImageRotation", {"imageRotationType", "imageRotation", "imageRotationBackColor", "imageRotationBackColor.button"}},
        {"doImageResize", {"imageWidth", "imageWidth.unit", "imageHeight", "keepAspectRatio", "imageResizeType",
                           "imageResizeAlgorithm"}},
        {"doImageThreshold", {"imageThreshold", "imageThreshold.slider"}},
        {"doImageDither", {"imageDitherAlgorithm"}},
    };
    open();
    for (const auto& c : cases) {
        auto* check = find<QCheckBox>(c.check);
        for (bool on : {true, false}) {
            check->setChecked(on);
            for (const char* row : c.rows) EXPECT_EQ(find<QWidget>(row)->isEnabled(), on) << c.check << " " << row;
        }
    }
    EXPECT_TRUE(find<QCheckBox>("doImageFlipHorizontal")->isEnabled());
}

TEST_F(PreferencesTest, DisabledResizeRowsAreStillStored) {
    open();
    ASSERT_FALSE(field("imageWidth")->isEnabled());
    field("imageWidth")->setText("50");
    find<QComboBox>("imageWidth.unit")->setCurrentIndex(1);
    field("imageHeight")->setText("");
    list("imageResizeAlgorithm")->setCurrentIndex(5);
    find<QCheckBox>("keepAspectRatio")->setChecked(false);
    click("ok");
    EXPECT_EQ(settings.doImageResize, 0);
    EXPECT_EQ(settings.imageWidth, 50);
    EXPECT_EQ(settings.imageWidthUnit, 1);
    EXPECT_EQ(settings.imageHeight, 0);
    EXPECT_EQ(settings.imageResizeAlgorithm, 5);
    EXPECT_EQ(settings.keepAspectRatio, 0);
}

TEST_F(PreferencesTest, ColourButtonsTakeAChosenColourAndCorrectStoredTexts) {
    settings.imageRotationBackColor = "12ab";     // wrong length: black
    settings.frameSolidLeftColor = "1G2h3z";      // pairs read up to their first non-digit
    settings.frameSolidTopColor = "c0ffee";
    open();
    EXPECT_EQ(field("imageRotationBackColor")->text(), "000000");
    EXPECT_EQ(field("frameSolidLeftColor")->text(), "010203");
    EXPECT_EQ(field("frameSolidTopColor")->text(), "C0FFEE");
    colourAnswers = {QColor(0x11, 0x22, 0x33), std::nullopt, QColor(0xC0, 0xFF, 0xEE)};
    find<QPushButton>("frameSolidRightColor.button")->click();
    EXPECT_EQ(colourPresets.back(), QColor(0, 0, 0));
    EXPECT_EQ(field("frameSolidRightColor")->text(), "112233");
    find<QPushButton>("frameSolidRightColor.button")->click();  // cancelled
    EXPECT_EQ(field("frameSolidRightColor")->text(), "112233");
    find<QPushButton>("frameSolidTopColor.button")->click();  // the same colour
    EXPECT_EQ(colourPresets.back(), QColor(0xC0, 0xFF, 0xEE));
    click("ok");
    EXPECT_EQ(settings.imageRotationBackColor, "000000");
    EXPECT_EQ(settings.frameSolidLeftColor, "010203");
    EXPECT_EQ(settings.frameSolidRightColor, "112233");
    EXPECT_EQ(settings.frameSolidTopColor, "C0FFEE");
}

TEST_F(PreferencesTest, FrameOptionsShowOnlyForASolidFrame) {
    settings.doFrame = 1;
    settings.frameSolidOpacity = 300;  // beyond the range
    open();
    auto* options = find<QScrollArea>("frameOptions");
    EXPECT_FALSE(options->isHidden());
    EXPECT_EQ(spin("frameSolidOpacity")->value(), 255);
    list("doFrame")->setCurrentIndex(0);
    EXPECT_TRUE(options->isHidden());
    field("frameSolidBottom")->setText("12");
    click("ok");
    EXPECT_EQ(settings.doFrame, 0);
    EXPECT_EQ(settings.frameSolidBottom, 12);
    EXPECT_EQ(settings.frameSolidOpacity, 255);
}

TEST_F(PreferencesTest, WatermarkTypeShowsItsArea) {
    const struct {
        int type;
        bool text, image;
    } cases[] = {{0, false, false}, {1, true, false}, {2, false, true}};
    open();
    for (const auto& c : cases) {
        list("doWatermark")->setCurrentIndex(c.type);
        EXPECT_EQ(!find<QScrollArea>("textOptions")->isHidden(), c.text) << c.type;
        EXPECT_EQ(!find<QScrollArea>("imageOptions")->isHidden(), c.image) << c.type;
    }
    // The Size lists offer Fixed only, so the Scale rows stay hidden but keep their values.
    EXPECT_EQ(entries(list("wmTextSize")), QStringList{"Fixed"});
    EXPECT_TRUE(spin("wmTextScale")->isHidden());
    EXPECT_TRUE(spin("wmImageScale")->isHidden());
}

TEST_F(PreferencesTest, ColourListsShowNamesAndSelectTheStoredColour) {
    settings.wmFontColors = "000000, ff8000,123456,C0C0C0";
    settings.wmFontColor = "123456";
    settings.wmBackColors = "FFFFFF,000000";
    settings.wmBackColor = "ABCDEF";  // not listed: the first stays selected
    open();
    EXPECT_EQ(entries(list("wmFontColor")), (QStringList{"Black", "Orange", "Color #123456", "Silver"}));
    EXPECT_EQ(list("wmFontColor")->currentIndex(), 2);
    EXPECT_EQ(list("wmBackColor")->currentIndex(), 0);
    click("ok");
    EXPECT_EQ(settings.wmFontColor, "123456");
    EXPECT_EQ(settings.wmBackColor, "FFFFFF");
}

TEST_F(PreferencesTest, ChosenColourExtendsTheListAtOnceAndStaysAfterCancel) {
    settings.wmFontColors = "000000,FFFFFF";
    settings.wmFontColor = "FFFFFF";
    open();
    colourAnswers = {QColor(0x80, 0x40, 0x00), QColor(0, 0, 0), std::nullopt};
    find<QPushButton>("wmFontColor.more")->click();
    EXPECT_EQ(colourPresets.back(), QColor(255, 255, 255));
    EXPECT_EQ(settings.wmFontColors, "000000,FFFFFF,804000");
    EXPECT_EQ(entries(list("wmFontColor")).last(), "Brown");
    EXPECT_EQ(list("wmFontColor")->currentIndex(), 2);
    find<QPushButton>("wmFontColor.more")->click();  // already listed: selected, nothing added
    EXPECT_EQ(settings.wmFontColors, "000000,FFFFFF,804000");
    EXPECT_EQ(list("wmFontColor")->currentIndex(), 0);
    find<QPushButton>("wmFontColor.more")->click();  // cancelled
    EXPECT_EQ(list("wmFontColor")->currentIndex(), 0);
    colourAnswers = {QColor(1, 2, 3)};
    find<QPushButton>("wmBackColor.more")->click();
    EXPECT_EQ(entries(list("wmBackColor")).last(), "Color #010203");
    click("cancel");
    EXPECT_EQ(settings.wmFontColors, "000000,FFFFFF,804000");
    EXPECT_TRUE(settings.wmBackColors.ends_with(",010203"));
    EXPECT_EQ(settings.wmFontColor, "FFFFFF");
}

TEST_F(PreferencesTest, FontChooserExtendsTheFontListAndSetsSizeAndStyle) {
    settings.wmFonts = "Arial, Tahoma";
    settings.wmFont = "tahoma";
    settings.wmFontSize = 14;
    open();
    EXPECT_EQ(list("wmFont")->currentText(), "Tahoma");
    fontAnswers = {FontChoice{"Arial", 20, true, false, false, false},
                   FontChoice{"Deja, Vu", 9, true, true, false, false},
                   FontChoice{"Arial", 11, false, true, true, false}};
    find<QPushButton>("wmFont.more")->click();
    EXPECT_EQ(fontPresets.back(), (std::pair<QString, int>{"Tahoma", 14}));
    EXPECT_EQ(settings.wmFonts, "Arial, Tahoma");  // already listed
    EXPECT_EQ(list("wmFont")->currentText(), "Arial");
    EXPECT_EQ(field("wmFontSize")->text(), "20");
    EXPECT_EQ(list("wmFontStyle")->currentIndex(), 1);
    find<QPushButton>("wmFont.more")->click();
    EXPECT_EQ(settings.wmFonts, "Arial, Tahoma,Deja Vu");  // the comma removed
    EXPECT_EQ(list("wmFont")->currentText(), "Deja Vu");
    EXPECT_EQ(list("wmFontStyle")->currentIndex(), 3);
    find<QPushButton>("wmFont.more")->click();  // underlined: the style stays
    EXPECT_EQ(list("wmFontStyle")->currentIndex(), 3);
    EXPECT_EQ(field("wmFontSize")->text(), "11");
    click("ok");
    EXPECT_EQ(settings.wmFont, "Arial");
    EXPECT_EQ(settings.wmFontSize, 11);
    EXPECT_EQ(settings.wmFontStyle, 3);
}

TEST_F(PreferencesTest, EmptyFontListStartsFromTheFont) {
    settings.wmFonts = "";
    settings.wmFont = "Liberation Serif";
    open();
    EXPECT_EQ(entries(list("wmFont")), QStringList{"Liberation Serif"});
    EXPECT_EQ(settings.wmFonts, "Liberation Serif");
}

TEST_F(PreferencesTest, AFontNobodyCanLoadIsStoredForTheRunToReport) {
    open();
    fontAnswers = {FontChoice{"No Such Face 123", 12}};
    find<QPushButton>("wmFont.more")->click();
    click("ok");
    EXPECT_EQ(settings.wmFont, "No Such Face 123");
}

TEST_F(PreferencesTest, ImageChooserGetsTitleFiltersAndTrimmedPreset) {
    settings.wmImage = "  /tmp/logo.png ";
    open();
    fileAnswers = {std::nullopt, QString("/srv/pictures/mark.jpg")};
    find<QPushButton>("wmImage.more")->click();
    ASSERT_EQ(fileCalls.size(), 1u);
    EXPECT_EQ(fileCalls[0].title, "Select Watermark Image");
    EXPECT_EQ(fileCalls[0].preset, "/tmp/logo.png");
    EXPECT_EQ(fileCalls[0].filters,
              "All Supported Files (*.jpg *.jpeg *.jpe *.jif *.png *.bmp *.rle *.dib);;JPEG File (*.jpg *.jpeg "
              "*.jpe *.jif);;Portable Network Graphics (*.png);;Windows or OS/2 Bitmap (*.bmp *.rle *.dib);;All "
              "Files (*)");
    EXPECT_EQ(field("wmImage")->text(), "  /tmp/logo.png ");  // cancelled
    find<QPushButton>("wmImage.more")->click();
    EXPECT_EQ(field("wmImage")->text(), "/srv/pictures/mark.jpg");
}

TEST_F(PreferencesTest, TypedTextsAreStoredCleaned) {
    open();
    field("wmText")->setText("  Hello\tWorld \n");
    field("wmImage")->setText(" /tmp/a\tb.png  ");
    field("filenameMask")->setText("\t %filename%_x.%ext% ");
    click("ok");
    EXPECT_EQ(settings.wmText, "HelloWorld");
    EXPECT_EQ(settings.wmImage, "/tmp/ab.png");
    EXPECT_EQ(settings.filenameMask, "%filename%_x.%ext%");
}

TEST_F(PreferencesTest, CleanedTextRemovesBlanksAtTheEndsAndControlsEverywhere) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"", ""}, {"   ", ""}, {" a b ", "a b"}, {"\ta\r\nb\t", "ab"}, {" \t x", "x"}};
    for (const auto& c : cases) EXPECT_EQ(cleanedText(c.in), c.out) << c.in;
}

TEST_F(PreferencesTest, WatermarkRowsAreStored) {
    open();
    list("doWatermark")->setCurrentIndex(1);
    field("wmFontLeading")->setText("3");
    list("wmFontEffect")->setCurrentIndex(2);
    find<QCheckBox>("wmTextAntialiasing")->setChecked(true);
    list("wmTextAlignment")->setCurrentIndex(1);
    type(spin("wmTextOpacity"), "999");
    list("wmTextBoundary")->setCurrentIndex(1);
    list("wmTextPosition")->setCurrentIndex(4);
    field("wmTextXOffset")->setText("7");
    type(spin("wmTextRotation"), "45");
    find<QCheckBox>("wmImageGreyscale")->setChecked(true);
    list("wmImagePosition")->setCurrentIndex(0);
    click("ok");
    EXPECT_EQ(settings.doWatermark, 1);
    EXPECT_EQ(settings.wmFontLeading, 3);
    EXPECT_EQ(settings.wmFontEffect, 2);
    EXPECT_EQ(settings.wmTextAntialiasing, 1);
    EXPECT_EQ(settings.wmTextAlignment, 1);
    EXPECT_EQ(settings.wmTextOpacity, 255);
    EXPECT_EQ(settings.wmTextBoundary, 1);
    EXPECT_EQ(settings.wmTextPosition, 4);
    EXPECT_EQ(settings.wmTextXOffset, 7);
    EXPECT_EQ(settings.wmTextRotation, 45);
    EXPECT_EQ(settings.wmTextScale, 10);
    EXPECT_EQ(settings.wmImageGreyscale, 1);
    EXPECT_EQ(settings.wmImagePosition, 0);
}

TEST_F(PreferencesTest, CustomTimestampRowFollowsTheTimestampList) {
    settings.fileTimestamp = 2;
    settings.customTimestamp = 1706706300;  // 2024/01/31 13:05 as a date value
    open();
    auto* date = find<QDateTimeEdit>("customTimestamp");
    EXPECT_EQ(date->text(), "2024/01/31 13:05");
    EXPECT_TRUE(date->isEnabled());
    for (int code : {0, 1}) {
        list("fileTimestamp")->setCurrentIndex(code);
        EXPECT_FALSE(date->isEnabled()) << code;
    }
    list("fileTimestamp")->setCurrentIndex(2);
    EXPECT_TRUE(date->isEnabled());
    date->setDateTime(QDateTime(QDate(2030, 6, 1), QTime(8, 30), Qt::UTC));
    click("ok");
    EXPECT_EQ(settings.customTimestamp, 1906533000);
}

TEST_F(PreferencesTest, AdvancedRowsAreStored) {
    settings.outFoldersNumber = 5;
    open();
    list("outFoldersHistory")->setCurrentIndex(0);
    type(spin("outFoldersNumber"), "77");
    find<QCheckBox>("keepSubfolders")->setChecked(false);
    click("ok");
    EXPECT_EQ(settings.outFoldersHistory, 0);
    EXPECT_EQ(settings.outFoldersNumber, 50);
    EXPECT_EQ(settings.keepSubfolders, 0);
}

TEST(ColourText, ParsingAndNames) {
    loadLanguage();
    const struct {
        const char* text;
        QColor colour;
    } cases[] = {{"FF8000", QColor(255, 128, 0)}, {"ff8000", QColor(255, 128, 0)}, {"", QColor(0, 0, 0)},
                 {"FFF", QColor(0, 0, 0)},        {"FF80001", QColor(0, 0, 0)},    {"G1A2B3", QColor(0, 0xA2, 0xB3)},
                 {"1Gxx0F", QColor(1, 0, 15)}};
    for (const auto& c : cases) EXPECT_EQ(colourFromText(c.text), c.colour) << c.text;
    EXPECT_EQ(colourText(QColor(10, 200, 255)), "0AC8FF");
    EXPECT_EQ(colourName(QColor(0x80, 0x00, 0xFF)), "Violet");
    EXPECT_EQ(colourName(QColor(0x80, 0x00, 0xFE)), "Color #8000FE");
}

}  // namespace
}  // namespace pixalto::test

namespace pixalto::test {
namespace {

// The wheel over a control of a page that scrolls: it leaves the control
// alone until the control has the focus.
TEST_F(PreferencesTest, TheWheelChangesOnlyAFocusedControlOfAScrollingPage) {
    settings.doWatermark = 1;
    open();
    dialog->show();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    find<QTreeWidget>("pageList")->setCurrentItem(find<QTreeWidget>("pageList")->topLevelItem(kWatermarkPage));
    const auto turn = [](QWidget* w, int delta) {
        QWheelEvent wheel(QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &wheel);
    };
    const struct {
        QWidget* control;
        int delta;  // a turn that changes the value, from the default
        std::function<int()> value;
    } controls[] = {
        {list("wmFontStyle"), -120, [this] { return list("wmFontStyle")->currentIndex(); }},
        {slider("wmTextRotation"), 120, [this] { return slider("wmTextRotation")->value(); }},
        {spin("wmTextOpacity"), -120, [this] { return spin("wmTextOpacity")->value(); }},
    };
    for (const auto& c : controls) {
        const std::string name = c.control->objectName().toStdString();
        const int before = c.value();
        turn(c.control, c.delta);
        EXPECT_EQ(c.value(), before) << name << " changed without the focus";
        EXPECT_FALSE(c.control->hasFocus()) << name << ": the wheel gave it the focus";
        c.control->setFocus();
        ASSERT_TRUE(c.control->hasFocus()) << name;
        turn(c.control, c.delta);
        EXPECT_NE(c.value(), before) << name << " has the focus and takes the wheel";
    }
}

}  // namespace
}  // namespace pixalto::test
