#pragma once
// The pictures the main window shows, behind a small interface: the desktop
// hands over the process's built-in and themed tables, tests their own.
#include "core/general_settings.h"
#include "gui/pictures/picture_tables.h"

namespace pixalto {

class DesktopPictures {
public:
    virtual ~DesktopPictures() = default;
    virtual const PictureTables& tables() const = 0;
    // Edge of the toolbar icons in pixels for the icon size code uiSize.
    virtual int toolbarIconSize(int uiSize) const = 0;
    // Loads the tables again after the theme or the icon size changed: the
    // built-in pictures, then the theme of the settings over them.
    virtual void reload(GeneralSettings& general) = 0;
};

}  // namespace pixalto
