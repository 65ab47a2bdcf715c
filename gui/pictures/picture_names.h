#pragma once
// The fixed names of the picture slots and the files that hold their
// built-in pictures (assets/window/FILE.svg, assets/icons/FILE.svg).
#include <array>

namespace pixalto {

struct PictureName {
    const char* name;  // slot name, as theme.cfg keys it
    const char* file;  // base name of the drawing
};

inline constexpr std::array<PictureName, 3> kWindowPictureNames{{
    {"Convert", "convert"},
    {"InFiles", "in-files"},
    {"InFolder", "in-folder"},
}};

inline constexpr std::array<PictureName, 23> kIconNames{{
    {"New", "new"},
    {"Add", "add"},
    {"InFiles", "in-files"},
    {"InFolder", "in-folder"},
    {"OutFolder", "out-folder"},
    {"OutFormat", "out-format"},
    {"FavFolder", "fav-folder"},
    {"ImportFiles", "import-files"},
    {"ExportFiles", "export-files"},
    {"Exit", "exit"},
    {"Copy", "copy"},
    {"Delete", "delete"},
    {"SelectAll", "select-all"},
    {"Convert", "convert"},
    {"Error", "error"},
    {"Preferences", "preferences"},
    {"CustomConverter", "custom-converter"},
    {"Help", "help"},
    {"Email", "email"},
    {"Web", "web"},
    {"Updates", "updates"},
    {"About", "about"},
    {"Preview", "preview"},
}};

// Sizes of the application icon, in pixels.
inline constexpr std::array<int, 7> kApplicationIconSizes{16, 24, 32, 48, 64, 128, 256};

}  // namespace pixalto
