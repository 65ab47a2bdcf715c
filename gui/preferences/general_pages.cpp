// The General, Interface and Input pages, and what the pages share.
#include <QScrollArea>
#include <algorithm>

#include "config/language_table.h"
#include "core/format_catalogue.h"
#include "core/settings_table.h"
#include "gui/preferences/page_geometry.h"
#include "gui/preferences/pages.h"

namespace pixalto {

namespace {

using G = GeneralSettings;

constexpr std::size_t kMaxListedThemes = 128;

class GeneralPage : public PreferencesPage {
public:
    GeneralPage(QWidget* area, PageSetup& setup) : PreferencesPage(area) {
        addLabel(widget, 0, "Language");
        language_ = addList(widget, 0, {});
        language_->addItem("English");  // a language is listed by its own name
        language_->setObjectName("language");
        rows_ = std::make_unique<RowSet>(widget, kRows, setup.choosers, 1);
    }
    void fill(const Records& records) override {
        language_->setCurrentIndex(0);
        rows_->fill(records);
    }
    void read(Records& records) override {
        records.general.language = "en";
        rows_->read(records);
    }

private:
    inline static const std::vector<RowSpec> kRows = {
        {.label = "Check for Updates",
         .kind = RowKind::List,
         .name = "updateRange",
         .field = &G::updateRange,
         .entries = {"Every day", "Every week", "Every month", "Every 3 months", "Every 6 months", "Never"}},
        {.label = "Save window position", .kind = RowKind::Check, .name = "saveWindowPosition",
         .field = &G::saveWindowPosition},
    };
    QComboBox* language_;
    std::unique_ptr<RowSet> rows_;
};

class ThemesPage : public InterfacePage {
public:
    ThemesPage(QWidget* area, PageSetup& setup) : InterfacePage(area) {
        addLabel(widget, 0, "UI Theme");
        themes_ = addList(widget, 0, {});
        themes_->setObjectName("uiTheme");
        std::vector<std::pair<std::string, std::string>> sorted = setup.themes;
        std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
            return QString::fromStdString(a.first).compare(QString::fromStdString(b.first), Qt::CaseInsensitive) < 0;
        });
        for (const auto& [identifier, name] : sorted) {
            if (name.empty()) continue;
            if (static_cast<std::size_t>(themes_->count()) == kMaxListedThemes) break;
            themes_->addItem(QString::fromStdString(name), QString::fromStdString(identifier));
        }
        if (themes_->count() == 0)
            themes_->addItem(QString::fromStdString(languageText("Preferences", "None")), QString());
        rows_ = std::make_unique<RowSet>(widget, kRows, setup.choosers, 1);
    }
    void fill(const Records& records) override {
        const int found = themes_->findData(QString::fromStdString(records.general.uiTheme));
        themes_->setCurrentIndex(std::max(found, 0));
        rows_->fill(records);
    }
    void read(Records& records) override {
        records.general.uiTheme = selectedTheme();
        rows_->read(records);
    }
    std::string selectedTheme() const override { return themes_->currentData().toString().toStdString(); }
    int selectedSize() const override { return (*rows_)[0].list->currentIndex(); }

private:
    inline static const std::vector<RowSpec> kRows = {
        {.label = "UI Size",
         .kind = RowKind::List,
         .name = "uiSize",
         .field = &G::uiSize,
         .entries = {"Small", "Medium", "Large", "Extra Large", "Huge"}},
    };
    QComboBox* themes_;
    std::unique_ptr<RowSet> rows_;
};

// The option panel of each input format that has one.
struct InputPanel {
    const char* extension;
    std::vector<RowSpec> rows;
};

// Built from the settings table: the rows of each input kind, in table
// order, keywords as lists and numbers as number fields.
const std::vector<InputPanel>& inputPanels() {
    static const std::vector<InputPanel> panels = [] {
        std::vector<InputPanel> built;
        for (const SettingRow& row : settingRows()) {
            if (!row.inputKind || !row.label) continue;
            if (built.empty() || std::string_view(built.back().extension) != row.inputKind)
                built.push_back({row.inputKind, {}});
            built.back().rows.push_back(
                tableRow(row.kind == OptionKind::Keyword ? RowKind::List : RowKind::Number, row.field));
        }
        return built;
    }();
    return panels;
}

class InputPage : public PreferencesPage {
public:
    InputPage(QWidget* area, PageSetup& setup) : PreferencesPage(area) {
        addLabel(widget, 0, "Input Format");
        for (const InputPanel& spec : inputPanels()) {
            auto* panel = new QWidget(widget);
            panel->setGeometry(0, kPanelTop, kPageWidth, kPanelHeight);
            panel->setObjectName(QString(spec.extension) + "Panel");
            panels_.push_back({spec.extension, panel, std::make_unique<RowSet>(panel, spec.rows, setup.choosers)});
        }
        for (auto& panel : panels_)
            if (std::string_view(panel.extension) == "raw") raw_ = &*panel.rows;
        QObject::connect((*raw_)[0].list, &QComboBox::currentIndexChanged, widget, [this] { applyRawRule(); });
        formats_ = addFormatList(widget, inputExtensions(), setup.formatIcon);
        formats_->setObjectName("inputFormat");
        QObject::connect(formats_, &QComboBox::currentIndexChanged, widget, [this] { showPanel(); });
    }
    void fill(const Records& records) override {
        selectExtension(formats_, inputExtensions(), records.settings.inputFormat);
        for (const Panel& panel : panels_) panel.rows->fill(records);
        applyRawRule();
        showPanel();
    }
    void read(Records& records) override {
        if (formats_->currentIndex() >= 0) records.settings.inputFormat = inputExtensions()[formats_->currentIndex()];
        for (const Panel& panel : panels_) panel.rows->read(records);
    }

private:
    struct Panel {
        const char* extension;
        QWidget* widget;
        std::unique_ptr<RowSet> rows;
    };

    void showPanel() {
        const int index = formats_->currentIndex();
        const std::string selected = index >= 0 ? inputExtensions()[index] : std::string();
        for (const Panel& panel : panels_) panel.widget->setVisible(selected == panel.extension);
    }

    // Header size, width and height serve the 8- and 16-bit loads; tone
    // mapping the 48-bit ones.
    void applyRawRule() {
        const int loadAs = (*raw_)[0].list->currentIndex();
        raw_->setEnabled(1, 3, loadAs == 1 || loadAs == 2);
        raw_->setEnabled(4, 4, loadAs == 4 || loadAs == 5);
    }

    QComboBox* formats_;
    std::vector<Panel> panels_;
    RowSet* raw_;
};

}  // namespace

PreferencesPage::PreferencesPage(QWidget* area) : widget(new QWidget(area)) {
    widget->setGeometry(0, 0, kPageWidth, kPageHeight);
}

QScrollArea* addOptionsArea(QWidget* page, int contentHeight, const char* name) {
    return addScrollArea(page, QRect(0, kPanelTop, kPageWidth, kPanelHeight), contentHeight, name);
}

QScrollArea* addScrollArea(QWidget* parent, const QRect& geometry, int contentHeight, const char* name) {
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(name);
    scroll->setGeometry(geometry);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    content->setFixedSize(kScrollContentWidth, contentHeight);
    scroll->setWidget(content);
    return scroll;
}

QComboBox* addFormatList(QWidget* page, const std::vector<std::string>& extensions, const QIcon& icon) {
    QComboBox* list = addList(page, 0, {});
    for (const std::string& extension : extensions) list->addItem(icon, QString::fromStdString(extension).toUpper());
    return list;
}

void selectExtension(QComboBox* list, const std::vector<std::string>& extensions, const std::string& extension) {
    const auto found = std::find(extensions.begin(), extensions.end(), extension);
    list->setCurrentIndex(found == extensions.end() ? 0 : static_cast<int>(found - extensions.begin()));
}

std::unique_ptr<PreferencesPage> makeGeneralPage(QWidget* area, PageSetup& setup) {
    return std::make_unique<GeneralPage>(area, setup);
}
std::unique_ptr<InterfacePage> makeInterfacePage(QWidget* area, PageSetup& setup) {
    return std::make_unique<ThemesPage>(area, setup);
}
std::unique_ptr<PreferencesPage> makeInputPage(QWidget* area, PageSetup& setup) {
    return std::make_unique<InputPage>(area, setup);
}

}  // namespace pixalto
