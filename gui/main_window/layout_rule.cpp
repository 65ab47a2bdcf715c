#include "gui/main_window/layout_rule.h"

namespace pixalto {

namespace {

constexpr int kMargin = 10;
constexpr int kLabelWidth = 380;
constexpr int kLabelHeight = 20;
constexpr int kListHeight = 21;
constexpr int kSmallButton = 24;
constexpr int kConvertButton = 100;

}  // namespace

MainLayout mainLayout(int width, int height, int menuBarHeight, int toolBarHeight, int statusBarHeight) {
    const int w = width;
    const int a = height - menuBarHeight - toolBarHeight - statusBarHeight;  // the working area's height
    MainLayout layout;
    layout.container = {0, toolBarHeight, w, a - kMargin};
    layout.fileList = {kMargin, kMargin, w - 130, a - 109};
    layout.fileListColumnWidth = w - 160;
    layout.outputFolderLabel = {kMargin, a - 94, kLabelWidth, kLabelHeight};
    layout.outputFolderList = {kMargin, a - 79, w - 130, kListHeight};
    layout.outputFolderButton = {w - 114, a - 80, kSmallButton, kSmallButton};
    layout.outputFormatLabel = {kMargin, a - 54, kLabelWidth, kLabelHeight};
    layout.outputFormatList = {kMargin, a - 39, w - 130, kListHeight};
    layout.optionsButton = {w - 114, a - 40, kSmallButton, kSmallButton};
    layout.convertButton = {w - 110, kMargin, kConvertButton, kConvertButton};
    return layout;
}

}  // namespace pixalto
