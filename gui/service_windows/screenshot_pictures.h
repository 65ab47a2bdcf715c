#pragma once
// The pictures that the screenshot mode ("-T FOLDER") makes of the main
// window for the maker's web pages: the capture with the web address written
// on it as pixalto1.jpg, and a 180-pixel-wide copy as pixalto1x.jpg.
#include <QImage>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace pixalto {

inline constexpr const char* kScreenshotFile = "pixalto1.jpg";
inline constexpr const char* kScreenshotThumbnailFile = "pixalto1x.jpg";
inline constexpr int kScreenshotThumbnailWidth = 180;

// The folder to write into: the given one, or the program folder when none is
// given, with its trailing "/"; nothing when it is not an existing folder.
std::optional<std::string> screenshotFolder(const std::string& given);

// The seven sample rows, each with an input extension picked at random from
// the input table.
std::vector<std::string> screenshotSamplePaths();

// The window's whole area with its frame as the window manager draws it, or
// its inner area when there is no frame (no window manager, or a platform
// that cannot read the screen).
QImage captureWindow(QWidget& window);

// Writes the web address on the capture: black 8-point Tahoma (or what
// fontconfig puts in its place), its left edge 35 pixels plus its width from
// the right edge, its top 26 pixels above the bottom edge.
void writeWebAddress(QImage& capture);

// The capture scaled to 180 pixels wide, its height rounded to the nearest pixel.
QImage screenshotThumbnail(const QImage& capture);

// Writes the web address on the capture and saves both pictures into the
// folder (which ends with "/"). A picture that cannot be saved is skipped silently.
void saveScreenshots(QImage capture, const std::string& folder);

}  // namespace pixalto
