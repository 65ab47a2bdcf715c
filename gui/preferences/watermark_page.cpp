// The Watermark page: the watermark type, and the text and image option
// areas with their font and colour lists and the image file row.
#include <QScrollArea>

#include "config/language_table.h"
#include "gui/preferences/colour_text.h"
#include "gui/preferences/page_geometry.h"
#include "gui/preferences/pages.h"

namespace pixalto {

namespace {

using C = ConversionSettings;

// Width shared by the font list, both colour lists and the image field.
constexpr int kChoiceListWidth = 214;

// The 22 x 22 button starts one pixel above the row top, at the right end of a choice list's row.
QPushButton* addMoreButton(QWidget* page, int row, const QString& name) {
    auto* button = new QPushButton("...", page);
    button->setGeometry(389, rowTop(row) - 1, 22, 22);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

// Whether any piece of a comma-separated setting satisfies a test.
template <typename Test>
bool anyPiece(const std::string& list, Test test) {
    for (const std::string& piece : splitList(list))
        if (test(piece)) return true;
    return false;
}

// A colour list filled from a list setting, whose "..." adds a chosen colour
// to the list and to the setting at once.
class ColourList {
public:
    // live_ is the PageSetup's settings record, not the one fill is given, so a colour added by
    // "..." goes into the list setting straight away, whatever the dialog later does with OK or
    // Cancel. The "..." lambda holds setup by reference, so setup must outlive the page.
    ColourList(QWidget* page, int row, const char* name, std::string C::*colours, std::string C::*colour,
               PageSetup& setup)
        : colours_(colours), colour_(colour), live_(setup.records.settings) {
        list_ = addList(page, row, {}, kChoiceListWidth);
        list_->setObjectName(name);
        QPushButton* more = addMoreButton(page, row, QString(name) + ".more");
        QObject::connect(more, &QPushButton::clicked, more, [this, more, &setup] {
            const QColor preset = list_->currentIndex() < 0 ? QColor(Qt::black) : list_->currentData().value<QColor>();
            if (const std::optional<QColor> chosen = setup.choosers.colour(more->window(), preset)) add(*chosen);
        });
    }
    // Entries come from the list setting, then the saved colour is selected; a saved colour
    // missing from the list leaves the first entry selected, and an empty list leaves none, so
    // read then keeps the field.
    void fill(const Records& records) {
        list_->clear();
        for (const std::string& piece : splitList(records.settings.*colours_)) addEntry(colourFromText(piece));
        list_->setCurrentIndex(0);
        select(colourFromText(records.settings.*colour_));
    }
    void read(Records& records) const {
        if (list_->currentIndex() >= 0) records.settings.*colour_ = colourText(list_->currentData().value<QColor>());
    }

private:
    // The QColor goes in as item data; select and read compare and store that, not the shown name.
    void addEntry(const QColor& colour) { list_->addItem(swatch(colour, 16, 16), colourName(colour), colour); }
    void select(const QColor& colour) {
        for (int i = 0; i < list_->count(); ++i) {
            if (list_->itemData(i).value<QColor>() == colour) {
                list_->setCurrentIndex(i);
                return;
            }
        }
    }
    // The chosen colour is read back through its text, as the listed pieces are, so equal colours
    // compare equal; a colour already listed is only selected, not added again.
    void add(const QColor& chosen) {
        const QColor colour = colourFromText(colourText(chosen));  // 24-bit, no alpha
        std::string& setting = live_.*colours_;
        if (!anyPiece(setting, [&](const std::string& piece) { return colourFromText(piece) == colour; })) {
            addEntry(colour);
            setting += ',';
            setting += colourText(colour);
        }
        select(colour);
    }

    std::string C::*colours_;
    std::string C::*colour_;
    ConversionSettings& live_;
    QComboBox* list_;
};

// The font list of the text area; its "..." opens the font chooser and adds
// the chosen face to the list and to wmFonts at once.
class FontList {
public:
    // size and style are the text table's font size field and style list, which a chosen font also
    // sets; they must exist before this list is made.
    FontList(QWidget* page, int row, PageSetup& setup, QLineEdit* size, QComboBox* style)
        : live_(setup.records.settings), size_(size), style_(style) {
        list_ = addList(page, row, {}, kChoiceListWidth);
        list_->setObjectName("wmFont");
        QPushButton* more = addMoreButton(page, row, "wmFont.more");
        QObject::connect(more, &QPushButton::clicked, more, [this, more, &setup] {
            // The chooser opens on the selected face and the typed size; a size field that is not
            // a number gives 0.
            if (const std::optional<FontChoice> chosen =
                    setup.choosers.font(more->window(), list_->currentText(), size_->text().toInt()))
                take(*chosen);
        });
    }
    void fill(const Records& records) {
        // An empty font list is seeded with the saved face; this too writes the live record, not
        // the one passed in.
        if (live_.wmFonts.empty()) live_.wmFonts = records.settings.wmFont;
        list_->clear();
        for (const std::string& piece : splitList(live_.wmFonts)) list_->addItem(QString::fromStdString(piece));
        list_->setCurrentIndex(0);
        // A saved face not found in the list leaves the first entry selected.
        select(QString::fromStdString(records.settings.wmFont));
    }
    void read(Records& records) const { records.settings.wmFont = list_->currentText().toStdString(); }

private:
    void select(const QString& name) {
        const int found = list_->findText(name, Qt::MatchFixedString);  // letter case ignored
        if (found >= 0) list_->setCurrentIndex(found);
    }
    // Commas are removed because wmFonts is comma-separated: a family "A, B" is stored as "A B"
    // rather than as two pieces. A face already listed is only selected. Style example: bold and
    // italic give 1 + 2 = 3.
    void take(const FontChoice& chosen) {
        QString face = chosen.family;
        face.remove(u',');
        const std::string name = face.toStdString();
        if (!anyPiece(live_.wmFonts, [&](const std::string& piece) { return piece == name; })) {
            list_->addItem(face);
            live_.wmFonts += "," + name;
        }
        select(face);
        size_->setText(QString::number(chosen.pointSize));
        // The style entries are regular, bold, italic and bold italic; a
        // choice with underline or strikeout matches none of them.
        if (!chosen.underline && !chosen.strikeOut) style_->setCurrentIndex((chosen.bold ? 1 : 0) + (chosen.italic ? 2 : 0));
    }

    ConversionSettings& live_;
    QLineEdit* size_;
    QComboBox* style_;
    QComboBox* list_;
};

// A row whose control the page makes: the label of its setting.
RowSpec customRow(const SettingField& field) {
    // The row takes only its label from the settings table; the page places its own control at
    // this row index.
    return {.label = findSettingRow(field)->label, .kind = RowKind::Custom, .name = ""};
}

// Positions in kTextRows of the rows the page reaches directly; the explicit values skip the
// others, so kFontColor, kBackColor and kTextSize must follow any move of rows.
enum TextRow { kText, kFont, kFontSize, kFontColor = 4, kFontStyle, kBackColor = 11, kTextSize = 18, kTextScale };

// Rows 1, 4 and 11 are custom: FontList and the two ColourLists put their controls at those row
// indices.
const std::vector<RowSpec> kTextRows = {
    tableRow(RowKind::Text, &C::wmText),
    customRow(&C::wmFont),
    tableRow(RowKind::Number, &C::wmFontSize),
    tableRow(RowKind::Number, &C::wmFontLeading),
    customRow(&C::wmFontColor),
    tableRow(RowKind::List, &C::wmFontStyle),
    tableRow(RowKind::List, &C::wmFontEffect),
    tableRow(RowKind::Check, &C::wmTextAntialiasing),
    tableRow(RowKind::List, &C::wmTextAlignment),
    tableRow(RowKind::Number, &C::wmTextPadding),
    tableRow(RowKind::Slider, &C::wmTextOpacity),
    customRow(&C::wmBackColor),
    tableRow(RowKind::Slider, &C::wmBackOpacity),
    tableRow(RowKind::List, &C::wmTextBoundary),
    tableRow(RowKind::List, &C::wmTextPosition),
    tableRow(RowKind::Number, &C::wmTextXOffset),
    tableRow(RowKind::Number, &C::wmTextYOffset),
    tableRow(RowKind::Slider, &C::wmTextRotation),
    tableRow(RowKind::List, &C::wmTextSize),
    tableRow(RowKind::Slider, &C::wmTextScale),
};

// Positions in kImageRows: row 0 is the custom image file row, 8 the size list and 9 the scale
// slider it controls.
enum ImageRow { kImage, kImageSize = 8, kImageScale };

const std::vector<RowSpec> kImageRows = {
    customRow(&C::wmImage),
    tableRow(RowKind::Check, &C::wmImageGreyscale),
    tableRow(RowKind::Slider, &C::wmImageOpacity),
    tableRow(RowKind::List, &C::wmImageBoundary),
    tableRow(RowKind::List, &C::wmImagePosition),
    tableRow(RowKind::Number, &C::wmImageXOffset),
    tableRow(RowKind::Number, &C::wmImageYOffset),
    tableRow(RowKind::Slider, &C::wmImageRotation),
    tableRow(RowKind::List, &C::wmImageSize),
    tableRow(RowKind::Slider, &C::wmImageScale),
};

// On the page itself, above both areas: position 1 shows the text area, 2 the image area.
const std::vector<RowSpec> kTypeRow = {
    tableRow(RowKind::List, &C::doWatermark),
};

QString dialogText(const char* key) { return QString::fromStdString(languageText("Dialog", key)); }

// The file chooser's filters: every supported kind, then each kind, then every file.
QString imageFilters() {
    // Qt filter format: entries separated by ";;", each a name with its patterns in brackets; the
    // first entry joins all three pattern sets.
    const QString jpeg = "*.jpg *.jpeg *.jpe *.jif", png = "*.png", bitmap = "*.bmp *.rle *.dib";
    return dialogText("All Supported Files") + " (" + jpeg + " " + png + " " + bitmap + ");;JPEG File (" + jpeg +
           ");;Portable Network Graphics (" + png + ");;Windows or OS/2 Bitmap (" + bitmap + ");;" +
           dialogText("All Files") + " (*)";
}

class WatermarkPage : public PreferencesPage {
public:
    WatermarkPage(QWidget* area, PageSetup& setup) : PreferencesPage(area) {
        type_ = std::make_unique<RowSet>(widget, kTypeRow, setup.choosers);
        // Both areas take the same place below the type row, and applyRules never shows both. The
        // text area's content is 610 high for its 20 rows, the image area's 310 for 10.
        textArea_ = addOptionsArea(widget, 610, "textOptions");
        imageArea_ = addOptionsArea(widget, 310, "imageOptions");
        QWidget* text = textArea_->widget();
        textRows_ = std::make_unique<RowSet>(text, kTextRows, setup.choosers);
        // Made after textRows_, whose font size field and style list FontList keeps.
        font_ = std::make_unique<FontList>(text, kFont, setup, (*textRows_)[kFontSize].edit,
                                           (*textRows_)[kFontStyle].list);
        fontColour_ = std::make_unique<ColourList>(text, kFontColor, "wmFontColor", &C::wmFontColors,
                                                   &C::wmFontColor, setup);
        backColour_ = std::make_unique<ColourList>(text, kBackColor, "wmBackColor", &C::wmBackColors,
                                                   &C::wmBackColor, setup);

        QWidget* image = imageArea_->widget();
        imageRows_ = std::make_unique<RowSet>(image, kImageRows, setup.choosers);
        // The image field is the control of custom row 0, sized like the choice lists with the
        // "..." beside it.
        image_ = new QLineEdit(image);
        image_->setObjectName("wmImage");
        image_->setGeometry(kControlX, rowTop(kImage), kChoiceListWidth, kFieldHeight);
        QPushButton* browse = addMoreButton(image, kImage, "wmImage.more");
        QObject::connect(browse, &QPushButton::clicked, browse, [this, browse, &setup] {
            // The chooser opens at the current path, trimmed; a cancelled choice, an empty
            // optional, keeps the field.
            const std::optional<QString> chosen = setup.choosers.file(
                browse->window(), dialogText("Select Watermark Image"), image_->text().trimmed(), imageFilters());
            if (chosen) image_->setText(*chosen);
        });

        // Any of the three lists reapplies every rule.
        QObject::connect((*type_)[0].list, &QComboBox::currentIndexChanged, widget, [this] { applyRules(); });
        QObject::connect((*textRows_)[kTextSize].list, &QComboBox::currentIndexChanged, widget, [this] { applyRules(); });
        QObject::connect((*imageRows_)[kImageSize].list, &QComboBox::currentIndexChanged, widget,
                         [this] { applyRules(); });
    }
    // The custom lists fill after the rows; applyRules comes last because a list whose index is
    // unchanged emits no signal.
    void fill(const Records& records) override {
        type_->fill(records);
        textRows_->fill(records);
        font_->fill(records);
        fontColour_->fill(records);
        backColour_->fill(records);
        imageRows_->fill(records);
        image_->setText(QString::fromStdString(records.settings.wmImage));
        // Cursor to the start, so a long path shows its beginning.
        image_->setCursorPosition(0);
        applyRules();
    }
    void read(Records& records) override {
        type_->read(records);
        textRows_->read(records);
        font_->read(records);
        fontColour_->read(records);
        backColour_->read(records);
        imageRows_->read(records);
        // Stored through cleanedText, unlike the raw text it was filled from.
        records.settings.wmImage = cleanedText(image_->text().toStdString());
    }

private:
    // The area of the chosen type shows; a Scale row only with the size code 1.
    void applyRules() {
        // Position 1 shows only the text area, 2 only the image area, any other neither.
        const int type = (*type_)[0].list->currentIndex();
        textArea_->setVisible(type == 1);
        imageArea_->setVisible(type == 2);
        (*textRows_)[kTextScale].setVisible((*textRows_)[kTextSize].list->currentIndex() == 1);
        (*imageRows_)[kImageScale].setVisible((*imageRows_)[kImageSize].list->currentIndex() == 1);
    }

    std::unique_ptr<RowSet> type_, textRows_, imageRows_;
    std::unique_ptr<FontList> font_;
    std::unique_ptr<ColourList> fontColour_, backColour_;
    QScrollArea* textArea_;
    QScrollArea* imageArea_;
    QLineEdit* image_;
};

}  // namespace

std::unique_ptr<PreferencesPage> makeWatermarkPage(QWidget* area, PageSetup& setup) {
    return std::make_unique<WatermarkPage>(area, setup);
}

}  // namespace pixalto
