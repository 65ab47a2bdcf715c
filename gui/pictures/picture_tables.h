#pragma once
// Every picture of the desktop: the built-in set compiled into the module,
// and theme packs (ZIP archives in gfx/ beside the program) loaded over it
// slot by slot.
#include <QIcon>
#include <QPixmap>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/general_settings.h"

namespace pixalto {

struct PictureTables {
    std::map<std::string, QPixmap> window;   // Convert, InFiles, InFolder
    std::map<std::string, QPixmap> small;    // menu, small-button and list icons
    std::map<std::string, QPixmap> toolbar;  // the same names, sized by uiSize
    QPixmap banner;                          // the About box's 360 x 40 banner
};

// The process's one set of pictures.
PictureTables& pictureTables();

// Fills the three tables (and the banner) with the built-in pictures.
void loadBuiltInPictures();

// The application's icon in every size it is drawn in (16 to 256 pixels).
QIcon applicationIcon();

// The folder of the theme packs, "<program folder>gfx/" unless another one
// was set (tests set their own).
std::string themeFolder();
void setThemeFolder(const std::string& folder);

// "<theme folder>BASENAME.zip".
std::string themePackPath(const std::string& baseName);

// Theme packs found by scanThemePacks: base name and display name, in the
// order of the folder listing (the last one is the pack "found last").
std::vector<std::pair<std::string, std::string>>& themePacks();

// Lists "<theme folder>*.zip" into themePacks(), sorted by name.
void scanThemePacks();

// The display name of the pack with that base name (the base name itself
// when the pack cannot be read).
std::string themeDisplayName(const std::string& baseName);

// The value of key in section of a theme.cfg text, or "".
std::string cfgValue(const std::string& text, const std::string& section, const std::string& key);

// Loads the pack named by general.uiTheme over the chosen tables (toolbar
// icons of general.uiSize); may change uiTheme to the pack found last when
// the named one is missing.
void loadTheme(GeneralSettings& general, bool windowPictures, bool smallIcons, bool toolbarIcons);

// 16, 24, 32, 48 or 64 pixels for the toolbar icon size code.
int toolbarIconSize(int uiSize);

}  // namespace pixalto
