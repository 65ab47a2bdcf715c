// The Transform, Adjustment and Frame pages.
#include <QScrollArea>
#include <cmath>

#include "gui/preferences/page_geometry.h"
#include "gui/preferences/pages.h"

namespace pixalto {

namespace {

using C = ConversionSettings;

// Row positions here are what makeTransformPage's rules name: check 0 enables rows 1 to 3 and
// check 4 enables rows 5 to 9, so inserting or moving a row means renumbering those rules. Width
// and height pass their unit fields, so each of those Number rows also stores its unit list.
const std::vector<RowSpec> kTransformRows = {
    tableRow(RowKind::Check, &C::doImageRotation),
    tableRow(RowKind::List, &C::imageRotationType),
    tableRow(RowKind::Slider, &C::imageRotation),
    tableRow(RowKind::ColourButton, &C::imageRotationBackColor),
    tableRow(RowKind::Check, &C::doImageResize),
    tableRow(RowKind::Number, &C::imageWidth, &C::imageWidthUnit),
    tableRow(RowKind::Number, &C::imageHeight, &C::imageHeightUnit),
    tableRow(RowKind::Check, &C::keepAspectRatio),
    tableRow(RowKind::List, &C::imageResizeType),
    tableRow(RowKind::List, &C::imageResizeAlgorithm),
    tableRow(RowKind::Check, &C::doImageFlipHorizontal),
    tableRow(RowKind::Check, &C::doImageFlipVertical),
};

// Each enumerator is the position of its row in kAdjustmentRows; AdjustmentPage reaches rows and
// writes its rules through these, so both lists must keep the same order.
enum AdjustmentRow { kBrightness, kContrast, kGamma, kInvert, kGreyscale, kThreshold, kLevel, kDither, kAlgorithm };

const std::vector<RowSpec> kAdjustmentRows = {
    tableRow(RowKind::Slider, &C::imageBrightness, {}, SpinScale::Shifted),
    tableRow(RowKind::Slider, &C::imageContrast, {}, SpinScale::Shifted),
    // Gamma is a real number: its slider and spin hold it in hundredths.
    tableRow(RowKind::Slider, &C::imageGamma, {}, SpinScale::Hundredths),
    tableRow(RowKind::Check, &C::imageInvert),
    tableRow(RowKind::Check, &C::doImageGreyscale),
    tableRow(RowKind::Check, &C::doImageThreshold),
    tableRow(RowKind::Slider, &C::imageThreshold),
    tableRow(RowKind::Check, &C::doImageDither),
    tableRow(RowKind::List, &C::imageDitherAlgorithm),
};

// These rows sit in the frame options area, which applyRule shows only while the frame type list
// is at position 1.
const std::vector<RowSpec> kFrameRows = {
    tableRow(RowKind::Number, &C::frameSolidLeft),
    tableRow(RowKind::Number, &C::frameSolidRight),
    tableRow(RowKind::Number, &C::frameSolidTop),
    tableRow(RowKind::Number, &C::frameSolidBottom),
    tableRow(RowKind::ColourButton, &C::frameSolidLeftColor),
    tableRow(RowKind::ColourButton, &C::frameSolidRightColor),
    tableRow(RowKind::ColourButton, &C::frameSolidTopColor),
    tableRow(RowKind::ColourButton, &C::frameSolidBottomColor),
    tableRow(RowKind::Slider, &C::frameSolidOpacity),
};

// The type list is a table of its own so that it stays on the page itself, above the options area
// that FramePage hides.
const std::vector<RowSpec> kFrameTypeRow = {
    tableRow(RowKind::List, &C::doFrame),
};

// A page of one table whose rows are enabled by the check boxes above them.
class CheckedRowsPage : public PreferencesPage {
public:
    // Ticking the box of row check enables rows from to to, both ends included; unticking disables
    // them.
    struct Rule {
        std::size_t check, from, to;
    };
    CheckedRowsPage(QWidget* area, PageSetup& setup, const char* name, int contentHeight,
                    const std::vector<RowSpec>& specs, std::vector<Rule> rules)
        : PreferencesPage(area), rules_(std::move(rules)) {
        QScrollArea* scroll = addScrollArea(widget, QRect(0, 0, kPageWidth, kPageHeight), contentHeight, name);
        rows_ = std::make_unique<RowSet>(scroll->widget(), specs, setup.choosers);
        // Every rule's check box reapplies all the rules, not only its own; the page widget as
        // context ends the connection along with the page.
        for (const Rule& rule : rules_)
            QObject::connect((*rows_)[rule.check].check, &QCheckBox::toggled, widget, [this] { applyRules(); });
    }
    void fill(const Records& records) override {
        rows_->fill(records);
        // Needed although the boxes signal on toggling: a box whose state fill leaves unchanged
        // sends no toggled, and its rows would keep their earlier enabled state.
        applyRules();
    }
    void read(Records& records) override { rows_->read(records); }

protected:
    void applyRules() {
        for (const Rule& rule : rules_) rows_->setEnabled(rule.from, rule.to, (*rows_)[rule.check].check->isChecked());
    }
    std::vector<Rule> rules_;
    std::unique_ptr<RowSet> rows_;
};

class AdjustmentPage : public CheckedRowsPage {
public:
    // The threshold box enables only the level slider, the dither box only the dither algorithm
    // list.
    AdjustmentPage(QWidget* area, PageSetup& setup)
        : CheckedRowsPage(area, setup, "adjustmentScroll", 285, kAdjustmentRows,
                          {{kThreshold, kLevel, kLevel}, {kDither, kAlgorithm, kAlgorithm}}) {}
    // The gamma row edits no field itself, so after the base fill its slider gets the setting in
    // hundredths, rounded: 2.2 becomes 220.
    void fill(const Records& records) override {
        CheckedRowsPage::fill(records);
        (*rows_)[kGamma].slider->setValue(static_cast<int>(std::lround(records.settings.imageGamma * 100.0)));
    }
    // Colour correction runs when any of its values differs from neutral.
    void read(Records& records) override {
        CheckedRowsPage::read(records);
        ConversionSettings& s = records.settings;
        // The reverse of fill: 220 gives 2.2; a slider at 100 divides to exactly 1.0, so neutral
        // gamma compares equal to 1.0f below.
        s.imageGamma = static_cast<float>((*rows_)[kGamma].slider->value() / 100.0);
        s.doImageColorCorrection =
            s.imageBrightness != 0 || s.imageContrast != 0 || s.imageGamma != 1.0f || s.imageInvert != 0;
    }
};

class FramePage : public PreferencesPage {
public:
    FramePage(QWidget* area, PageSetup& setup) : PreferencesPage(area) {
        type_ = std::make_unique<RowSet>(widget, kFrameTypeRow, setup.choosers);
        options_ = addOptionsArea(widget, 310, "frameOptions");
        rows_ = std::make_unique<RowSet>(options_->widget(), kFrameRows, setup.choosers);
        QObject::connect((*type_)[0].list, &QComboBox::currentIndexChanged, widget, [this] { applyRule(); });
    }
    void fill(const Records& records) override {
        type_->fill(records);
        rows_->fill(records);
        // Called directly, since a list set to the index it already shows emits no
        // currentIndexChanged.
        applyRule();
    }
    void read(Records& records) override {
        type_->read(records);
        rows_->read(records);
    }

private:
    void applyRule() { options_->setVisible((*type_)[0].list->currentIndex() == 1); }
    std::unique_ptr<RowSet> type_;
    std::unique_ptr<RowSet> rows_;
    QScrollArea* options_;
};

}  // namespace

std::unique_ptr<PreferencesPage> makeTransformPage(QWidget* area, PageSetup& setup) {
    // Rule {0, 1, 3}: the rotation box enables rotation type, angle and back colour; rule {4, 5,
    // 9}: the resize box enables width, height, aspect ratio, resize type and algorithm. No rule
    // covers the flip boxes, rows 10 and 11.
    return std::make_unique<CheckedRowsPage>(area, setup, "transformScroll", 375, kTransformRows,
                                             std::vector<CheckedRowsPage::Rule>{{0, 1, 3}, {4, 5, 9}});
}
std::unique_ptr<PreferencesPage> makeAdjustmentPage(QWidget* area, PageSetup& setup) {
    return std::make_unique<AdjustmentPage>(area, setup);
}
std::unique_ptr<PreferencesPage> makeFramePage(QWidget* area, PageSetup& setup) {
    return std::make_unique<FramePage>(area, setup);
}

}  // namespace pixalto
