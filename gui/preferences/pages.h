#pragma once
// The nine pages of the preferences dialog. Each fills its controls from the
// records and reads them back at OK.
#include <QIcon>
#include <QWidget>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gui/preferences/page_rows.h"

class QScrollArea;

namespace pixalto {

struct PageSetup {
    Records records;  // the live records: choosers extend the font and colour lists in them at once
    const Choosers& choosers;
    std::vector<std::pair<std::string, std::string>> themes;  // (identifier, display name)
    QIcon formatIcon;  // the small picture before each format
};

class PreferencesPage {
public:
    // Makes the page's widget, 450 x 255, in the dialog's page area.
    explicit PreferencesPage(QWidget* area);
    virtual ~PreferencesPage() = default;
    virtual void fill(const Records& records) = 0;
    virtual void read(Records& records) = 0;
    QWidget* widget;
};

// A scrolling area at geometry, with a content widget (its widget()) of the
// given height and kScrollContentWidth wide, into which the rows go.
QScrollArea* addScrollArea(QWidget* parent, const QRect& geometry, int contentHeight, const char* name);
// The same below a page's first row, 450 x 215 from y = 40.
QScrollArea* addOptionsArea(QWidget* page, int contentHeight, const char* name);

class InterfacePage : public PreferencesPage {
public:
    using PreferencesPage::PreferencesPage;
    virtual std::string selectedTheme() const = 0;
    virtual int selectedSize() const = 0;
};

class OutputPage : public PreferencesPage {
public:
    using PreferencesPage::PreferencesPage;
    virtual int selectedFormat() const = 0;  // position in the list, -1 for none
    virtual void selectFormat(const std::string& extension) = 0;
};

std::unique_ptr<PreferencesPage> makeGeneralPage(QWidget* area, PageSetup& setup);
std::unique_ptr<InterfacePage> makeInterfacePage(QWidget* area, PageSetup& setup);
std::unique_ptr<PreferencesPage> makeInputPage(QWidget* area, PageSetup& setup);
std::unique_ptr<OutputPage> makeOutputPage(QWidget* area, PageSetup& setup);
std::unique_ptr<PreferencesPage> makeTransformPage(QWidget* area, PageSetup& setup);
std::unique_ptr<PreferencesPage> makeAdjustmentPage(QWidget* area, PageSetup& setup);
std::unique_ptr<PreferencesPage> makeFramePage(QWidget* area, PageSetup& setup);
std::unique_ptr<PreferencesPage> makeWatermarkPage(QWidget* area, PageSetup& setup);
std::unique_ptr<PreferencesPage> makeAdvancedPage(QWidget* area, PageSetup& setup);

// A list of formats in row 0, each shown as its extension in upper case after
// the format picture.
QComboBox* addFormatList(QWidget* page, const std::vector<std::string>& extensions, const QIcon& icon);
// Selects the entry of the extension, else the first.
void selectExtension(QComboBox* list, const std::vector<std::string>& extensions, const std::string& extension);

}  // namespace pixalto
