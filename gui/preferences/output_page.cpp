// The Output page: the output format list and one option panel per format,
// each beginning with the format's bit depths.
#include <map>

#include "config/language_table.h"
#include "engine/formats/output_format.h"
#include "gui/preferences/page_geometry.h"
#include "gui/preferences/pages.h"

namespace pixalto {

namespace {

using C = ConversionSettings;

// The rows after the depth row, for the formats that have any.
const std::map<std::string, std::vector<RowSpec>>& furtherRows() {
    static const std::map<std::string, std::vector<RowSpec>> rows = {
        {"bmp",
         {tableRow(RowKind::List, &C::bmpCompression),
          tableRow(RowKind::List, &C::bmpColorTable)}},
        {"exr",
         {tableRow(RowKind::List, &C::exrCompression)}},
        {"jpg",
         {tableRow(RowKind::Slider, &C::jpgQuality),
          tableRow(RowKind::List, &C::jpgChroma),
          tableRow(RowKind::List, &C::jpgSaveAs)}},
        {"pcx", {{.label = "Compression", .kind = RowKind::List, .name = "pcxCompression", .entries = {"RLE"}}}},
        {"png",
         {tableRow(RowKind::List, &C::pngCompression),
          tableRow(RowKind::Check, &C::pngInterlaced)}},
        {"tga",
         {tableRow(RowKind::List, &C::tgaCompression)}},
        {"tiff",
         {tableRow(RowKind::List, &C::tiffCompression),
          tableRow(RowKind::List, &C::tiffColorMode)}},
        {"webp",
         {tableRow(RowKind::Slider, &C::webpQuality)}},
    };
    return rows;
}

// One format's panel: "Auto" and the format's depths, then its further rows.
struct FormatPanel {
    std::string extension;
    QWidget* widget;
    QComboBox* depths;
    std::unique_ptr<RowSet> rows;

    void fill(const Records& records) {
        const int depth = records.settings.*bitDepthSettingOf(extension);
        depths->setCurrentIndex(depth == 0 ? 0 : depths->findText(QString::number(depth)));
        if (rows) rows->fill(records);
    }
    // "Auto" or no selection store 0.
    void read(Records& records) const {
        records.settings.*bitDepthSettingOf(extension) =
            depths->currentIndex() <= 0 ? 0 : depths->currentText().toInt();
        if (rows) rows->read(records);
    }
};

class FormatsPage : public OutputPage {
public:
    FormatsPage(QWidget* area, PageSetup& setup) : OutputPage(area) {
        addLabel(widget, 0, "Output Format");
        formats_ = addFormatList(widget, outputExtensions(), setup.formatIcon);
        formats_->setObjectName("outputFormat");
        for (const std::string& extension : outputExtensions()) {
            FormatPanel panel{extension, new QWidget(widget), nullptr, nullptr};
            panel.widget->setGeometry(0, kPanelTop, kPageWidth, kPanelHeight);
            panel.widget->setObjectName(QString::fromStdString(extension) + "Panel");
            addLabel(panel.widget, 0, "Bits Per Pixel");
            panel.depths = addList(panel.widget, 0, {"Auto"});
            panel.depths->setObjectName(QString::fromStdString(extension) + "Bpp");
            for (int depth : allowedDepthList(extension)) panel.depths->addItem(QString::number(depth));
            const auto further = furtherRows().find(extension);
            if (further != furtherRows().end())
                panel.rows = std::make_unique<RowSet>(panel.widget, further->second, setup.choosers, 1);
            panels_.push_back(std::move(panel));
        }
        QObject::connect(formats_, &QComboBox::currentIndexChanged, widget, [this] { showPanel(); });
    }
    void fill(const Records& records) override {
        selectFormat(records.settings.outputFormat);
        for (FormatPanel& panel : panels_) panel.fill(records);
        showPanel();
    }
    void read(Records& records) override {
        if (formats_->currentIndex() >= 0) records.settings.outputFormat = outputExtensions()[formats_->currentIndex()];
        for (const FormatPanel& panel : panels_) panel.read(records);
    }
    int selectedFormat() const override { return formats_->currentIndex(); }
    void selectFormat(const std::string& extension) override {
        selectExtension(formats_, outputExtensions(), extension);
    }

private:
    void showPanel() {
        for (std::size_t i = 0; i < panels_.size(); ++i)
            panels_[i].widget->setVisible(static_cast<int>(i) == formats_->currentIndex());
    }

    QComboBox* formats_;
    std::vector<FormatPanel> panels_;
};

}  // namespace

std::unique_ptr<OutputPage> makeOutputPage(QWidget* area, PageSetup& setup) {
    return std::make_unique<FormatsPage>(area, setup);
}

}  // namespace pixalto
