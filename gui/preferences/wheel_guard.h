#pragma once
// Pages that scroll: turning the mouse wheel moves the page. A list, spin box
// or slider under the pointer takes the wheel only once it has the keyboard
// focus (clicked or reached with Tab), so that scrolling past it never
// changes a setting unseen.
class QWidget;

namespace pixalto {

// Guards every list, spin box and slider inside the scroll areas below dialog.
void guardWheelInScrollAreas(QWidget* dialog);

}  // namespace pixalto
