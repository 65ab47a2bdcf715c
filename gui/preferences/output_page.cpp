// The Output page: the output format list and one option panel per format,
// each beginning with the format's bit depths.
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "config/language_table.h"
#include "core/settings_table.h"
#include "engine/formats/output_format.h"
#include "gui/preferences/page_geometry.h"
#include "gui/preferences/pages.h"

namespace pixalto {

namespace {

// The rows after the depth row: the format's further settings, each shown
// as its kind of value asks (a list of words, a switch, a number's slider).
std::vector<RowSpec> rowsAfterDepth(const OutputFormatDescriptor& format) {
    std::vector<RowSpec> rows;
    for (size_t i = 1; i < format.options.size(); ++i) {
        const SettingField field = std::visit([](auto member) { return SettingField(member); }, format.options[i]);
        const SettingRow* row = findSettingRow(field);
        const RowKind kind = !row                              ? RowKind::Slider
                             : row->kind == OptionKind::Keyword ? RowKind::List
                             : row->kind == OptionKind::Switch  ? RowKind::Check
                                                                : RowKind::Slider;
        rows.push_back(tableRow(kind, field));
    }
    return rows;
}

// Built once: the rows keep their specs for the dialog's life.
const std::vector<RowSpec>& furtherRows(const std::string& extension) {
    static const std::map<std::string, std::vector<RowSpec>> rows = [] {
        std::map<std::string, std::vector<RowSpec>> built;
        for (const OutputFormatDescriptor* format : outputFormats()) built[format->extension] = rowsAfterDepth(*format);
        return built;
    }();
    return rows.at(extension);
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
            const std::vector<RowSpec>& further = furtherRows(extension);
            if (!further.empty())
                panel.rows = std::make_unique<RowSet>(panel.widget, further, setup.choosers, 1);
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
