#pragma once
// Where the rows of a preferences page sit, in device-independent pixels:
// row k has its label at (10, 13 + 30k, 160, 20) and its control from x = 170
// at y = 10 + 30k.
namespace pixalto {

inline constexpr int kControlX = 170;
inline constexpr int kControlWidth = 240;
inline constexpr int kListHeight = 21;
inline constexpr int kFieldHeight = 20;
inline constexpr int kPageWidth = 450;
inline constexpr int kPageHeight = 255;
// Option areas below a page's first row.
inline constexpr int kPanelTop = 40;
inline constexpr int kPanelHeight = 215;
// Width of the content of a scrolling area, leaving room for its scroll bar.
inline constexpr int kScrollContentWidth = 420;

constexpr int rowTop(int row) { return 10 + 30 * row; }
constexpr int labelTop(int row) { return 13 + 30 * row; }

}  // namespace pixalto
