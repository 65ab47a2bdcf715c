// The preferences dialog's frame and its General, Interface, Input and Output
// pages: opening, page switching, OK, Cancel and Defaults.
#include <QCheckBox>
#include <QLabel>
#include <QScrollArea>
#include <QTreeWidget>

#include "config/settings_file.h"
#include "core/format_catalogue.h"
#include "engine/formats/output_format.h"
#include "gui/dialog_flags.h"
#include "tests/gui/preferences_fixture.h"

namespace pixalto::test {
namespace {

TEST_F(PreferencesTest, FrameHasItsSizeTitleButtonsAndNoDefaultButton) {
    PreferencesDialog& d = open();
    EXPECT_EQ(d.size(), QSize(600, 350));
    EXPECT_EQ(d.minimumSize(), d.maximumSize());
    EXPECT_EQ(d.windowTitle(), "Preferences...");
    // Title and close box only (Qt adds the window menu to a close box).
    EXPECT_EQ(d.windowFlags() & ~Qt::WindowSystemMenuHint, titleAndCloseFlags());
    const struct {
        const char* name;
        const char* text;
        QRect geometry;
    } buttons[] = {{"defaults", "Defaults", {10, 315, 80, 25}},
                   {"ok", "OK", {420, 315, 80, 25}},
                   {"cancel", "Cancel", {510, 315, 80, 25}}};
    for (const auto& b : buttons) {
        QPushButton* button = find<QPushButton>(b.name);
        EXPECT_EQ(button->text(), b.text);
        EXPECT_EQ(button->geometry(), b.geometry);
        EXPECT_FALSE(button->isDefault());
        EXPECT_FALSE(button->autoDefault());
    }
    auto* pages = find<QTreeWidget>("pageList");
    ASSERT_EQ(pages->topLevelItemCount(), 9);
    const char* names[] = {"General", "Interface", "Input", "Output", "Transform",
                           "Adjustment", "Frame", "Watermark", "Advanced"};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(pages->topLevelItem(i)->text(0), names[i]);
    auto* header = find<QLabel>("header");
    EXPECT_TRUE(header->font().bold());
    EXPECT_EQ(header->font().pointSize(), 10);
}

TEST_F(PreferencesTest, StartPageIsShownOnceAndThenGeneral) {
    context.preferencesStartPage = kOutputPage;  // "Options..."
    open();
    EXPECT_EQ(dialog->currentPage(), kOutputPage);
    EXPECT_EQ(dialog->headerText(), "Output");
    EXPECT_EQ(context.preferencesStartPage, kGeneralPage);
    click("cancel");
    open();  // "Preferences..." leaves the start page as it is
    EXPECT_EQ(dialog->currentPage(), kGeneralPage);
    EXPECT_EQ(dialog->headerText(), "General");
}

TEST_F(PreferencesTest, SelectingAPageShowsItAndItsHeader) {
    open();
    auto* pages = find<QTreeWidget>("pageList");
    pages->setCurrentItem(pages->topLevelItem(kWatermarkPage));
    EXPECT_EQ(dialog->currentPage(), kWatermarkPage);
    EXPECT_EQ(dialog->headerText(), "Watermark");
    EXPECT_TRUE(find<QWidget>("General")->isHidden());
}

TEST_F(PreferencesTest, EscapeCancelsWithoutReadingAnyControl) {
    open();
    dialog->show();
    spin("jpgQuality")->setValue(10);
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(settings.jpgQuality, 95);
    EXPECT_TRUE(applied.empty());
}

TEST_F(PreferencesTest, ReturnInAFieldPressesNoButton) {
    open();
    dialog->show();
    find<QPushButton>("imageRotationBackColor.button")->setFocus();
    QLineEdit* mask = field("filenameMask");
    mask->setFocus();
    QTest::keyClick(mask, Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(colourPresets.empty());
    EXPECT_TRUE(applied.empty());
}

TEST_F(PreferencesTest, CancelAfterChangingEveryPageLeavesTheFileByteIdentical) {
    ASSERT_TRUE(saveSettingsTo(context.settingsPath, settings, general));
    const std::string before = readFile(context.settingsPath);
    const ConversionSettings recordBefore = settings;
    open();
    list("updateRange")->setCurrentIndex(5);
    list("uiTheme")->setCurrentIndex(0);
    list("outputFormat")->setCurrentIndex(9);
    spin("jpgQuality")->setValue(10);
    find<QCheckBox>("doImageRotation")->setChecked(true);
    spin("imageBrightness")->setValue(40);
    list("doFrame")->setCurrentIndex(1);
    list("doWatermark")->setCurrentIndex(2);
    field("filenameMask")->setText("x%filename%");
    click("cancel");
    EXPECT_EQ(readFile(context.settingsPath), before);
    EXPECT_EQ(settingsFileText(settings, general), settingsFileText(recordBefore, general));
    EXPECT_TRUE(applied.empty());
}

TEST_F(PreferencesTest, OkWritesTheSettingsFileAndAppliesWithTheChosenFormat) {
    open();
    list("outputFormat")->setCurrentIndex(9);  // jpg
    type(spin("jpgQuality"), "80");
    click("ok");
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(settings.outputFormat, "jpg");
    EXPECT_EQ(settings.jpgQuality, 80);
    const std::string file = readFile(context.settingsPath);
    EXPECT_NE(file.find("\r\nJPG Quality = 80\r\n"), std::string::npos);
    ConversionSettings loaded;
    GeneralSettings loadedGeneral;
    ASSERT_TRUE(loadSettingsFrom(context.settingsPath, loaded, loadedGeneral));
    EXPECT_EQ(loaded.jpgQuality, 80);
    EXPECT_EQ(loaded.outputFormat, "jpg");
    EXPECT_EQ(applied, (std::vector<Applied>{{9, 0}}));
}

TEST_F(PreferencesTest, OkWithNothingChangedKeepsEveryValue) {
    settings.jpgQuality = 33;
    settings.imageGamma = 2.2f;
    settings.doImageColorCorrection = 1;
    settings.wmFontColor = "FF0000";
    settings.customTimestamp = 1700000000;
    const ConversionSettings before = settings;
    open();
    click("ok");
    EXPECT_EQ(settingsFileText(settings, general), settingsFileText(before, general));
}

TEST_F(PreferencesTest, InterfaceRefreshFollowsWhatChanged) {
    const struct {
        int themeEntry;  // entries sorted: Classic, Hand Drawn
        int size;
        int refresh;
    } cases[] = {{1, 2, 0}, {1, 0, 2}, {0, 2, 1}, {0, 4, 1}};
    for (const auto& c : cases) {
        applyDesktopDefaults(settings, general);
        context.interfaceRefresh = 0;
        open();
        list("uiTheme")->setCurrentIndex(c.themeEntry);
        list("uiSize")->setCurrentIndex(c.size);
        click("ok");
        EXPECT_EQ(context.interfaceRefresh, c.refresh) << c.themeEntry << " " << c.size;
        EXPECT_EQ(general.uiSize, c.size);
        EXPECT_EQ(general.uiTheme, c.themeEntry == 0 ? "classic" : "handdrawn");
    }
}

TEST_F(PreferencesTest, ThemesAreSortedWithoutLetterCaseAndNamelessOnesLeftOut) {
    context.themes = {{"zeta", "Zeta"}, {"Alpha", "Alpha"}, {"beta", "Beta"}, {"hidden", ""}};
    general.uiTheme = "missing";
    open();
    EXPECT_EQ(entries(list("uiTheme")), (QStringList{"Alpha", "Beta", "Zeta"}));
    EXPECT_EQ(list("uiTheme")->currentIndex(), 0);
}

TEST_F(PreferencesTest, AtMost128ThemesAreListed) {
    context.themes.clear();
    for (int i = 0; i < 130; ++i) {
        const std::string name = "theme" + std::to_string(1000 + i);
        context.themes.push_back({name, name});
    }
    open();
    EXPECT_EQ(list("uiTheme")->count(), 128);
    EXPECT_EQ(list("uiTheme")->itemText(127), "theme1127");
}

TEST_F(PreferencesTest, WithoutThemesTheListHoldsNoneAndOkStoresAnEmptyIdentifier) {
    context.themes.clear();
    open();
    EXPECT_EQ(entries(list("uiTheme")), QStringList{"None"});
    click("ok");
    EXPECT_EQ(general.uiTheme, "");
    EXPECT_EQ(context.interfaceRefresh, 1);
}

TEST_F(PreferencesTest, GeneralPageShowsEnglishWhateverTheLanguageAndStoresEn) {
    general.language = "de";
    general.updateRange = 7;  // hand-edited: no such entry
    general.saveWindowPosition = 0;
    open();
    EXPECT_EQ(entries(list("language")), QStringList{"English"});
    EXPECT_EQ(list("updateRange")->currentIndex(), -1);
    find<QCheckBox>("saveWindowPosition")->setChecked(true);
    click("ok");
    EXPECT_EQ(general.language, "en");
    EXPECT_EQ(general.updateRange, 7);  // no selection keeps the stored code
    EXPECT_EQ(general.saveWindowPosition, 1);
}

TEST_F(PreferencesTest, DefaultsAnsweredNoChangesNothing) {
    settings.jpgQuality = 40;
    ASSERT_TRUE(saveSettingsTo(context.settingsPath, settings, general));
    const std::string before = readFile(context.settingsPath);
    open();
    dialog->show();
    list("outputFormat")->setCurrentIndex(3);
    boxes.answers = {false};
    click("defaults");
    EXPECT_EQ(boxes.asked, std::vector<Question>{Question::ResetToDefaults});
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(list("outputFormat")->currentIndex(), 3);
    EXPECT_EQ(settings.jpgQuality, 40);
    EXPECT_EQ(readFile(context.settingsPath), before);
    EXPECT_TRUE(applied.empty());
}

TEST_F(PreferencesTest, DefaultsAnsweredYesResetsSavesAndShowsTheDefaultFormat) {
    settings.outputFormat = "png";
    settings.jpgQuality = 40;
    general.recentOutFolders = "/tmp/a/";
    general.uiSize = 0;
    open();
    list("outputFormat")->setCurrentIndex(19);  // tiff, not stored by Defaults
    boxes.answers = {true};
    click("defaults");
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(settings.outputFormat, "bmp");
    EXPECT_EQ(settings.jpgQuality, 95);
    EXPECT_EQ(settings.keepAspectRatio, 1);
    EXPECT_EQ(general.recentOutFolders, "");
    // The lists still showed icon size 0; the default is 2.
    EXPECT_EQ(applied, (std::vector<Applied>{{0, 2}}));
    EXPECT_NE(readFile(context.settingsPath).find("\r\nJPG Quality = 95\r\n"), std::string::npos);
}

TEST_F(PreferencesTest, OutputFormatListShowsTheExtensionsAndTheirPanels) {
    settings.outputFormat = "jpg";
    open();
    QStringList upper;
    for (const std::string& e : outputExtensions()) upper << QString::fromStdString(e).toUpper();
    EXPECT_EQ(entries(list("outputFormat")), upper);
    EXPECT_FALSE(find<QWidget>("jpgPanel")->isHidden());
    EXPECT_TRUE(find<QWidget>("bmpPanel")->isHidden());
    EXPECT_EQ(entries(list("jpgBpp")), (QStringList{"Auto", "8", "24"}));
    list("outputFormat")->setCurrentIndex(0);
    EXPECT_TRUE(find<QWidget>("jpgPanel")->isHidden());
    EXPECT_FALSE(find<QWidget>("bmpPanel")->isHidden());
    EXPECT_EQ(entries(list("bmpBpp")), (QStringList{"Auto", "1", "4", "8", "16", "24", "32"}));
}

TEST_F(PreferencesTest, EveryDepthListFollowsAllowedDepths) {
    open();
    for (const std::string& e : outputExtensions()) {
        QStringList expected{"Auto"};
        for (int depth : allowedDepthList(e)) expected << QString::number(depth);
        EXPECT_EQ(entries(list((e + "Bpp").c_str())), expected) << e;
    }
}

TEST_F(PreferencesTest, DepthsAreSelectedByNumberAndStoredBack) {
    const struct {
        int stored;
        int shownIndex;
        int chosenIndex;  // -1 leaves the filled selection
        int result;
    } cases[] = {
        {16, 4, -1, 16},  // "16"
        {16, 4, 0, 0},    // "Auto" stores 0
        {0, 0, 6, 32},
        {2, -1, -1, 0},   // not an allowed depth: no selection, stored as Auto
    };
    for (const auto& c : cases) {
        settings.bmpBpp = c.stored;
        open();
        EXPECT_EQ(list("bmpBpp")->currentIndex(), c.shownIndex) << c.stored;
        if (c.chosenIndex >= 0) list("bmpBpp")->setCurrentIndex(c.chosenIndex);
        click("ok");
        EXPECT_EQ(settings.bmpBpp, c.result) << c.stored;
    }
}

TEST_F(PreferencesTest, FormatPanelsStoreTheirRows) {
    open();
    list("bmpCompression")->setCurrentIndex(1);
    list("exrCompression")->setCurrentIndex(4);
    list("jpgChroma")->setCurrentIndex(3);
    list("jpgSaveAs")->setCurrentIndex(2);
    list("pngCompression")->setCurrentIndex(2);
    find<QCheckBox>("pngInterlaced")->setChecked(true);
    list("tiffCompression")->setCurrentIndex(8);
    list("tiffColorMode")->setCurrentIndex(1);
    type(spin("webpQuality"), "55");
    // PCX has no setting beside its depth, so its panel shows no more rows.
    EXPECT_EQ(dialog->findChild<QComboBox*>("pcxCompression"), nullptr);
    click("ok");
    EXPECT_EQ(settings.bmpCompression, 1);
    EXPECT_EQ(settings.exrCompression, 4);
    EXPECT_EQ(settings.jpgChroma, 3);
    EXPECT_EQ(settings.jpgSaveAs, 2);
    EXPECT_EQ(settings.pngCompression, 2);
    EXPECT_EQ(settings.pngInterlaced, 1);
    EXPECT_EQ(settings.tiffCompression, 8);
    EXPECT_EQ(settings.tiffColorMode, 1);
    EXPECT_EQ(settings.webpQuality, 55);
}

TEST_F(PreferencesTest, QualitySpinClampsTypedNumbersAndMovesItsSlider) {
    const struct {
        QString typed;
        int value;
        QString shownAfterEditing;
    } cases[] = {{"250", 100, "100"}, {"", 1, "1"}, {"0", 1, "1"}, {"007", 7, "7"}, {"64", 64, "64"}};
    open();
    for (const auto& c : cases) {
        ValueSpin* box = spin("jpgQuality");
        type(box, c.typed);
        EXPECT_EQ(box->value(), c.value) << c.typed.toStdString();
        EXPECT_EQ(slider("jpgQuality")->value(), c.value) << c.typed.toStdString();
        finishEditing(box);
        EXPECT_EQ(box->lineEdit()->text(), c.shownAfterEditing) << c.typed.toStdString();
    }
}

TEST_F(PreferencesTest, QualitySpinRefusesLettersAndSignsAndSliderDrivesIt) {
    open();
    ValueSpin* box = spin("jpgQuality");
    type(box, "-5x");
    EXPECT_EQ(box->lineEdit()->text(), "5");
    slider("jpgQuality")->setValue(42);
    EXPECT_EQ(box->value(), 42);
    EXPECT_EQ(box->lineEdit()->text(), "42");
    QTest::keyClick(box, Qt::Key_Up);
    EXPECT_EQ(slider("jpgQuality")->value(), 43);
}

TEST_F(PreferencesTest, InputPageShowsPcxAndNoPanel) {
    settings.inputFormat = "gif";  // not an enabled kind: the first entry is shown
    open();
    EXPECT_EQ(entries(list("inputFormat")), QStringList{"PCX"});
    for (const char* panel : {"ddsPanel", "gifPanel", "icoPanel", "psdPanel", "rawPanel", "tiffPanel"})
        EXPECT_TRUE(find<QWidget>(panel)->isHidden()) << panel;
    click("ok");
    EXPECT_EQ(settings.inputFormat, "pcx");
}

TEST_F(PreferencesTest, RawPanelEnablesItsRowsByLoadAs) {
    const struct {
        int loadAs;
        bool sizes;
        bool toneMapping;
    } cases[] = {{0, false, false}, {1, true, false}, {2, true, false}, {3, false, false},
                 {4, false, true},  {5, false, true},  {-1, false, false}};
    settings.rawLoadAs = 2;
    open();
    EXPECT_TRUE(field("rawImageWidth")->isEnabled());
    for (const auto& c : cases) {
        list("rawLoadAs")->setCurrentIndex(c.loadAs);
        for (const char* name : {"rawHeaderSize", "rawImageWidth", "rawImageHeight"}) {
            EXPECT_EQ(field(name)->isEnabled(), c.sizes) << c.loadAs << name;
            EXPECT_EQ(find<QComboBox>((std::string(name) + ".unit").c_str())->isEnabled(), c.sizes);
        }
        EXPECT_EQ(list("rawToneMapping")->isEnabled(), c.toneMapping) << c.loadAs;
    }
}

TEST_F(PreferencesTest, InputPanelsCarryTheirFieldsThroughOk) {
    settings.ddsLoadAs = 2;
    settings.gifFrameLoading = 4;
    settings.psdColorMode = 1;
    settings.rawLoadAs = 5;
    settings.rawHeaderSize = 512;
    settings.rawToneMapping = 3;
    settings.tiffFrameLoading = 1;
    const ConversionSettings before = settings;
    open();
    field("rawImageWidth")->setText("640");
    click("ok");
    EXPECT_EQ(settings.ddsLoadAs, 2);
    EXPECT_EQ(settings.gifFrameLoading, 4);
    EXPECT_EQ(settings.psdColorMode, 1);
    EXPECT_EQ(settings.rawLoadAs, 5);
    EXPECT_EQ(settings.rawHeaderSize, 512);
    EXPECT_EQ(settings.rawImageWidth, 640);
    EXPECT_EQ(settings.rawToneMapping, 3);
    EXPECT_EQ(settings.tiffFrameLoading, 1);
}

TEST_F(PreferencesTest, NumberFieldsTakeDigitsOnly) {
    settings.rawLoadAs = 1;
    open();
    QLineEdit* width = field("rawImageWidth");
    width->clear();
    QTest::keyClicks(width, "-1a2.3 4");
    EXPECT_EQ(width->text(), "1234");
    width->clear();
    QTest::keyClicks(width, "12345678901");
    EXPECT_EQ(width->text(), "123456789");
    width->clear();
    click("ok");
    EXPECT_EQ(settings.rawImageWidth, 0);  // empty reads as 0
}

}  // namespace
}  // namespace pixalto::test

namespace pixalto::test {
namespace {

// Every shown control lies inside its parent, overlaps no shown sibling, and
// every label's text fits its width.
void expectTidy(QWidget* parent, const std::string& where) {
    std::vector<QWidget*> shown;
    for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isHidden() && !child->isWindow()) shown.push_back(child);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        QWidget* a = shown[i];
        const std::string name = where + "/" + a->metaObject()->className() + " " + a->objectName().toStdString();
        if (parent->layout() == nullptr && !parent->inherits("QScrollArea") && !parent->inherits("QAbstractSpinBox") &&
            !parent->inherits("QComboBox")) {
            EXPECT_TRUE(parent->rect().contains(a->geometry())) << name;
        }
        if (auto* label = qobject_cast<QLabel*>(a)) {
            EXPECT_LE(label->sizeHint().width(), label->width()) << name << " " << label->text().toStdString();
        }
        for (std::size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(a->geometry().intersects(shown[j]->geometry()))
                << name << " overlaps " << shown[j]->objectName().toStdString();
    }
}

TEST_F(PreferencesTest, EveryPageIsTidyWhateverItShows) {
    settings.rawLoadAs = 1;
    for (int watermark : {1, 2}) {
        settings.doWatermark = static_cast<int8_t>(watermark);
        settings.doFrame = 1;
        open();
        for (const char* page : {"General", "Interface", "Input", "Output", "Transform", "Adjustment", "Frame",
                                 "Watermark", "Advanced"}) {
            auto* widget = find<QWidget>(page);
            expectTidy(widget, page);
            for (auto* area : widget->findChildren<QScrollArea*>())
                if (!area->isHidden()) expectTidy(area->widget(), page);
        }
        for (const std::string& format : outputExtensions()) {
            list("outputFormat")->setCurrentText(QString::fromStdString(format).toUpper());
            expectTidy(find<QWidget>((format + "Panel").c_str()), format);
        }
        find<QWidget>("rawPanel")->show();
        expectTidy(find<QWidget>("rawPanel"), "raw");
        expectTidy(dialog.get(), "dialog");
        expectTidy(find<QWidget>("headerBand"), "header");
        EXPECT_EQ(find<QWidget>("headerBand")->geometry(), QRect(140, 10, 450, 30));
        EXPECT_EQ(find<QWidget>("pageList")->geometry(), QRect(10, 10, 120, 295));
    }
}

}  // namespace
}  // namespace pixalto::test
