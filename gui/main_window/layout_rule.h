#pragma once
// Where the main window's controls go for a given inner size: the file list
// and the two output lists stretch with the window, the labels, the two small
// buttons and the Convert button keep their sizes.
namespace pixalto {

struct Box {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Box&) const = default;
};

struct MainLayout {
    Box container;  // in the window, below the menu bar
    // The rest inside the container.
    Box fileList;
    int fileListColumnWidth = 0;
    Box outputFolderLabel;
    Box outputFolderList;
    Box outputFolderButton;
    Box outputFormatLabel;
    Box outputFormatList;
    Box optionsButton;
    Box convertButton;
};

inline constexpr int kMinimumWindowWidth = 510;
inline constexpr int kMinimumWindowHeight = 330;

// The layout for an inner size of width x height with bars of the given heights.
MainLayout mainLayout(int width, int height, int menuBarHeight, int toolBarHeight, int statusBarHeight);

}  // namespace pixalto
