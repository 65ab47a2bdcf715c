#pragma once
// The main window's preview: opened from the file list (Space, the popup
// menu) and the Converter menu; it follows the list's selection and the
// window's settings.
namespace pixalto {

class MainWindow;
class PreviewWindow;

// Shows the window's preview (made on first use) and converts the selected file.
PreviewWindow* openPreview(MainWindow& window);

}  // namespace pixalto
