/*
 * Builds the preferences dialog: a page list, a header band and a page area in which each kPages
 * maker builds one page, all sharing one PageSetup whose Records refer to the context's live
 * settings. The constructor fills every page, then shows the start page; choosing a list entry
 * shows its page and retitles the header. OK reads every page into the records, saves them and
 * passes the output format's position to the main window's apply step. Defaults puts desktop
 * defaults in the records instead of reading the pages, then saves and applies likewise. Both set
 * interfaceRefresh when the shown theme or icon size differs from the records.
 */
#include "gui/preferences/preferences_dialog.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <array>

#include "config/language_table.h"
#include "gui/dialog_flags.h"
#include "gui/preferences/wheel_guard.h"
#include "config/settings_file.h"
#include "gui/preferences/pages.h"

namespace pixalto {

namespace {

// The language table's text for a group and key, as a QString.
QString text(const char* group, const char* key) { return QString::fromStdString(languageText(group, key)); }

using PageMaker = std::unique_ptr<PreferencesPage> (*)(QWidget*, PageSetup&);

struct PageEntry {
    const char* key;  // list entry and header text
    PageMaker make;
};

// Positions must follow PreferencesPageIndex: the constructor casts the pages at kInterfacePage
// and kOutputPage to their subclasses. Those two makers return derived page pointers, so lambdas
// wrap them to fit PageMaker's return type.
const std::array<PageEntry, kPageCount> kPages = {{
    {"General", makeGeneralPage},
    {"Interface", [](QWidget* area, PageSetup& setup) -> std::unique_ptr<PreferencesPage> {
         return makeInterfacePage(area, setup);
     }},
    {"Input", makeInputPage},
    {"Output", [](QWidget* area, PageSetup& setup) -> std::unique_ptr<PreferencesPage> {
         return makeOutputPage(area, setup);
     }},
    {"Transform", makeTransformPage},
    {"Adjustment", makeAdjustmentPage},
    {"Frame", makeFramePage},
    {"Watermark", makeWatermarkPage},
    {"Advanced", makeAdvancedPage},
}};

// Neither default nor auto-default, so pressing Enter in a page's field presses none of the
// buttons; all three sit on the bottom row at y 315.
QPushButton* addButton(QWidget* dialog, const char* key, int x, const char* name) {
    auto* button = new QPushButton(text("Dialog", key), dialog);
    button->setGeometry(x, 315, 80, 25);
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setObjectName(name);
    return button;
}

}  // namespace

// Records holds references to the context's settings, so every page fills from and reads into the
// main window's live records.
PreferencesDialog::PreferencesDialog(QWidget* parent, PreferencesContext& context)
    : QDialog(parent),
      context_(context),
      setup_(std::make_unique<PageSetup>(PageSetup{Records{context.settings, context.general}, context.choosers,
                                                   context.themes, context.formatIcon})) {
    setWindowTitle(text("Preferences", "Title"));
    setWindowFlags(titleAndCloseFlags());
    setFixedSize(600, 350);

    pageList_ = new QTreeWidget(this);
    pageList_->setObjectName("pageList");
    pageList_->setGeometry(10, 10, 120, 295);
    pageList_->setHeaderHidden(true);
    pageList_->setRootIsDecorated(false);
    pageList_->setIndentation(4);

    auto* band = new QFrame(this);
    band->setObjectName("headerBand");
    band->setGeometry(140, 10, 450, 30);
    band->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    band->setAutoFillBackground(true);
    QPalette white = band->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    band->setPalette(white);
    header_ = new QLabel(band);
    header_->setObjectName("header");
    header_->setGeometry(10, 7, 330, 20);
    header_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont bold = font();
    bold.setBold(true);
    bold.setPointSize(10);
    header_->setFont(bold);

    auto* area = new QWidget(this);
    area->setGeometry(140, 50, 450, 255);
    // Page i and list row i come from the same entry, which showPage and the start page rely on;
    // every page starts hidden.
    for (const PageEntry& entry : kPages) {
        pageList_->addTopLevelItem(new QTreeWidgetItem(QStringList(text("Preferences", entry.key))));
        pages_.push_back(entry.make(area, *setup_));
        pages_.back()->widget->setObjectName(entry.key);
        pages_.back()->widget->hide();
    }
    interfacePage_ = static_cast<InterfacePage*>(pages_[kInterfacePage].get());
    outputPage_ = static_cast<OutputPage*>(pages_[kOutputPage].get());

    connect(addButton(this, "Defaults", 10, "defaults"), &QPushButton::clicked, this, [this] { defaults(); });
    connect(addButton(this, "OK", 420, "ok"), &QPushButton::clicked, this, [this] { ok(); });
    connect(addButton(this, "Cancel", 510, "cancel"), &QPushButton::clicked, this, &QDialog::reject);

    // Pages are filled before the list's change signal is connected and before any page shows.
    for (const auto& page : pages_) page->fill(setup_->records);
    guardWheelInScrollAreas(this);
    const int start = context_.preferencesStartPage;
    // Setting the item before the connection below keeps this from calling showPage; the explicit
    // call after it shows the page once.
    if (start >= 0 && start < kPageCount) pageList_->setCurrentItem(pageList_->topLevelItem(start));
    connect(pageList_, &QTreeWidget::currentItemChanged, this,
            [this] { showPage(pageList_->indexOfTopLevelItem(pageList_->currentItem())); });
    showPage(pageList_->indexOfTopLevelItem(pageList_->currentItem()));
    // Reset after use, so the next opening starts on General unless the caller sets another page.
    context_.preferencesStartPage = kGeneralPage;
    pageList_->setFocus();
}

PreferencesDialog::~PreferencesDialog() = default;

void PreferencesDialog::showPage(int index) {
    if (index < 0 || index >= kPageCount) return;
    header_->setText(text("Preferences", kPages[index].key));
    for (int i = 0; i < kPageCount; ++i) pages_[i]->widget->setVisible(i == index);
}

int PreferencesDialog::currentPage() const {
    for (int i = 0; i < kPageCount; ++i)
        if (!pages_[i]->widget->isHidden()) return i;
    return -1;
}

QString PreferencesDialog::headerText() const { return header_->text(); }

// A new icon size rebuilds the toolbar; a new theme reloads everything.
void PreferencesDialog::compareInterface(const std::string& theme, int size) {
    // Theme is tested second, so when both change the value left is 1; with neither changed, an
    // earlier value stays.
    if (size != context_.general.uiSize) context_.interfaceRefresh = 2;
    if (theme != context_.general.uiTheme) context_.interfaceRefresh = 1;
}

void PreferencesDialog::ok() {
    // Compared before the pages are read, since reading overwrites uiTheme and uiSize with the
    // shown values.
    compareInterface(interfacePage_->selectedTheme(), interfacePage_->selectedSize());
    for (const auto& page : pages_) page->read(setup_->records);
    saveSettingsTo(context_.settingsPath, context_.settings, context_.general);
    if (context_.applyPreferences) context_.applyPreferences(outputPage_->selectedFormat());
    accept();
}

void PreferencesDialog::defaults() {
    // Nothing is read from the pages here: their edits are dropped and the records take the
    // desktop defaults; the shown theme and size, captured first, are compared with those
    // defaults.
    if (!context_.boxes.ask(Question::ResetToDefaults)) return;
    const std::string shownTheme = interfacePage_->selectedTheme();
    const int shownSize = interfacePage_->selectedSize();
    applyDesktopDefaults(context_.settings, context_.general);
    compareInterface(shownTheme, shownSize);
    // The output list is moved to the default format so the apply step gets its position.
    outputPage_->selectFormat(context_.settings.outputFormat);
    saveSettingsTo(context_.settingsPath, context_.settings, context_.general);
    if (context_.applyPreferences) context_.applyPreferences(outputPage_->selectedFormat());
    accept();
}

bool showPreferences(QWidget* parent, PreferencesContext& context) {
    PreferencesDialog dialog(parent, context);
    // True only when ok or defaults called accept; Cancel and closing the window reject.
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace pixalto
