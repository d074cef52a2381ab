#pragma once

class QRect;
class QWidget;

// A window the user must see whole: moved, frame and all, inside an area of the screen
// (as far as it is not larger than the area).
namespace WindowPlace {

void keepInside(QWidget& window, const QRect& area);
// Inside the available area of the screen the window stands on, once its layout has given
// it the size its texts need now.
void keepOnScreen(QWidget& window);

} // namespace WindowPlace
