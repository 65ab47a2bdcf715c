#pragma once
// The preferences dialog: every conversion option and the desktop's own
// preferences, on nine pages.
#include <QDialog>
#include <QIcon>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "config/message_boxes.h"
#include "core/conversion_settings.h"
#include "core/general_settings.h"
#include "gui/preferences/choosers.h"

class QLabel;
class QTreeWidget;

namespace pixalto {

enum PreferencesPageIndex { kGeneralPage, kInterfacePage, kInputPage, kOutputPage, kTransformPage,
                            kAdjustmentPage, kFramePage, kWatermarkPage, kAdvancedPage, kPageCount };

// What the dialog works on; owned by the main window.
struct PreferencesContext {
    PreferencesContext(ConversionSettings& s, GeneralSettings& g, MessageBoxes& b, std::string path)
        : settings(s), general(g), boxes(b), settingsPath(std::move(path)) {}
    ConversionSettings& settings;
    GeneralSettings& general;
    MessageBoxes& boxes;
    std::string settingsPath;  // saved at OK and after Defaults
    // The page the dialog opens on; the dialog sets it back to General.
    int preferencesStartPage = kGeneralPage;
    // What the main window must rebuild: 0 nothing, 1 the theme, 2 the toolbar icons.
    int interfaceRefresh = 0;
    // The main window's apply step, given the position of the dialog's output format.
    std::function<void(int outputFormat)> applyPreferences;
    // The installed themes, (identifier, display name), as the theme scan lists them.
    std::vector<std::pair<std::string, std::string>> themes;
    QIcon formatIcon;
    Choosers choosers = systemChoosers();
};

class PreferencesPage;
class InterfacePage;
class OutputPage;
struct PageSetup;

class PreferencesDialog : public QDialog {
public:
    PreferencesDialog(QWidget* parent, PreferencesContext& context);
    ~PreferencesDialog() override;
    int currentPage() const;
    QString headerText() const;
    // The buttons' steps.
    void ok();
    void defaults();

private:
    void showPage(int index);
    void compareInterface(const std::string& theme, int size);

    PreferencesContext& context_;
    std::unique_ptr<PageSetup> setup_;
    QTreeWidget* pageList_;
    QLabel* header_;
    std::vector<std::unique_ptr<PreferencesPage>> pages_;
    InterfacePage* interfacePage_ = nullptr;
    OutputPage* outputPage_ = nullptr;
};

// Opens the dialog modally on context.preferencesStartPage; true when OK or
// Defaults changed the settings.
bool showPreferences(QWidget* parent, PreferencesContext& context);

}  // namespace pixalto
