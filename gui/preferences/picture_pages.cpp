// The Transform, Adjustment and Frame pages.
#include <QScrollArea>
#include <cmath>

#include "gui/preferences/page_geometry.h"
#include "gui/preferences/pages.h"

namespace pixalto {

namespace {

using C = ConversionSettings;

const std::vector<const char*> kUnits = {"Pixels", "Percent"};

const std::vector<RowSpec> kTransformRows = {
    {.label = "Image Rotation", .kind = RowKind::Check, .name = "doImageRotation", .field = &C::doImageRotation},
    {.label = "Rotation Type", .kind = RowKind::List, .name = "imageRotationType", .field = &C::imageRotationType,
     .entries = {"Simple Rotation", "Advanced Rotation"}},
    {.label = "Rotation Angle", .kind = RowKind::Slider, .name = "imageRotation", .field = &C::imageRotation,
     .minimum = 0, .maximum = 360},
    {.label = "Background Color", .kind = RowKind::ColourButton, .name = "imageRotationBackColor",
     .text = &C::imageRotationBackColor},
    {.label = "Image Resize", .kind = RowKind::Check, .name = "doImageResize", .field = &C::doImageResize},
    {.label = "Image Width", .kind = RowKind::Number, .name = "imageWidth", .field = &C::imageWidth,
     .entries = kUnits, .unitField = &C::imageWidthUnit},
    {.label = "Image Height", .kind = RowKind::Number, .name = "imageHeight", .field = &C::imageHeight,
     .entries = kUnits, .unitField = &C::imageHeightUnit},
    {.label = "Keep Aspect Ratio", .kind = RowKind::Check, .name = "keepAspectRatio", .field = &C::keepAspectRatio},
    {.label = "Resize Type", .kind = RowKind::List, .name = "imageResizeType", .field = &C::imageResizeType,
     .entries = {"All Images", "Large Images"}},
    {.label = "Resize Algorithm", .kind = RowKind::List, .name = "imageResizeAlgorithm",
     .field = &C::imageResizeAlgorithm,
     .entries = {"Box", "Bilinear", "Bspline", "Bicubic", "Catmullrom", "Lanczos"}},
    {.label = "Image Flip Horizontal", .kind = RowKind::Check, .name = "doImageFlipHorizontal",
     .field = &C::doImageFlipHorizontal},
    {.label = "Image Flip Vertical", .kind = RowKind::Check, .name = "doImageFlipVertical",
     .field = &C::doImageFlipVertical},
};

enum AdjustmentRow { kBrightness, kContrast, kGamma, kInvert, kGreyscale, kThreshold, kLevel, kDither, kAlgorithm };

const std::vector<RowSpec> kAdjustmentRows = {
    {.label = "Image Brightness", .kind = RowKind::Slider, .name = "imageBrightness", .field = &C::imageBrightness,
     .minimum = -100, .maximum = 100, .scale = SpinScale::Shifted},
    {.label = "Image Contrast", .kind = RowKind::Slider, .name = "imageContrast", .field = &C::imageContrast,
     .minimum = -100, .maximum = 100, .scale = SpinScale::Shifted},
    // Gamma is a real number: its slider and spin hold it in hundredths.
    {.label = "Image Gamma", .kind = RowKind::Slider, .name = "imageGamma", .minimum = 1, .maximum = 999,
     .scale = SpinScale::Hundredths},
    {.label = "Image Invert", .kind = RowKind::Check, .name = "imageInvert", .field = &C::imageInvert},
    {.label = "Image Greyscale", .kind = RowKind::Check, .name = "doImageGreyscale", .field = &C::doImageGreyscale},
    {.label = "Image Threshold", .kind = RowKind::Check, .name = "doImageThreshold", .field = &C::doImageThreshold},
    {.label = "Threshold Level", .kind = RowKind::Slider, .name = "imageThreshold", .field = &C::imageThreshold,
     .minimum = 0, .maximum = 255},
    {.label = "Image Dither", .kind = RowKind::Check, .name = "doImageDither", .field = &C::doImageDither},
    {.label = "Dither Algorithm", .kind = RowKind::List, .name = "imageDitherAlgorithm",
     .field = &C::imageDitherAlgorithm,
     .entries = {"FS", "Bayer4", "Bayer8", "Bayer16", "Cluster6", "Cluster8", "Cluster16"}},
};

RowSpec pixelsRow(const char* label, const char* name, int32_t C::*field) {
    return {.label = label, .kind = RowKind::Number, .name = name, .field = field, .entries = {"Pixels"}};
}

RowSpec colourRow(const char* label, const char* name, std::string C::*field) {
    return {.label = label, .kind = RowKind::ColourButton, .name = name, .text = field};
}

const std::vector<RowSpec> kFrameRows = {
    pixelsRow("Left", "frameSolidLeft", &C::frameSolidLeft),
    pixelsRow("Right", "frameSolidRight", &C::frameSolidRight),
    pixelsRow("Top", "frameSolidTop", &C::frameSolidTop),
    pixelsRow("Bottom", "frameSolidBottom", &C::frameSolidBottom),
    colourRow("Left Color", "frameSolidLeftColor", &C::frameSolidLeftColor),
    colourRow("Right Color", "frameSolidRightColor", &C::frameSolidRightColor),
    colourRow("Top Color", "frameSolidTopColor", &C::frameSolidTopColor),
    colourRow("Bottom Color", "frameSolidBottomColor", &C::frameSolidBottomColor),
    {.label = "Opacity", .kind = RowKind::Slider, .name = "frameSolidOpacity", .field = &C::frameSolidOpacity,
     .minimum = 1, .maximum = 255},
};

const std::vector<RowSpec> kFrameTypeRow = {
    {.label = "Frame Type", .kind = RowKind::List, .name = "doFrame", .field = &C::doFrame,
     .entries = {"None", "Frame Solid"}},
};

// A page of one table whose rows are enabled by the check boxes above them.
class CheckedRowsPage : public PreferencesPage {
public:
    struct Rule {
        std::size_t check, from, to;
    };
    CheckedRowsPage(QWidget* area, PageSetup& setup, const char* name, int contentHeight,
                    const std::vector<RowSpec>& specs, std::vector<Rule> rules)
        : PreferencesPage(area), rules_(std::move(rules)) {
        QScrollArea* scroll = addScrollArea(widget, QRect(0, 0, kPageWidth, kPageHeight), contentHeight, name);
        rows_ = std::make_unique<RowSet>(scroll->widget(), specs, setup.choosers);
        for (const Rule& rule : rules_)
            QObject::connect((*rows_)[rule.check].check, &QCheckBox::toggled, widget, [this] { applyRules(); });
    }
    void fill(const Records& records) override {
        rows_->fill(records);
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
    AdjustmentPage(QWidget* area, PageSetup& setup)
        : CheckedRowsPage(area, setup, "adjustmentScroll", 285, kAdjustmentRows,
                          {{kThreshold, kLevel, kLevel}, {kDither, kAlgorithm, kAlgorithm}}) {}
    void fill(const Records& records) override {
        CheckedRowsPage::fill(records);
        (*rows_)[kGamma].slider->setValue(static_cast<int>(std::lround(records.settings.imageGamma * 100.0)));
    }
    // Colour correction runs when any of its values differs from neutral.
    void read(Records& records) override {
        CheckedRowsPage::read(records);
        ConversionSettings& s = records.settings;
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
