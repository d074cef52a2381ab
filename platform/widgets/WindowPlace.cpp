/*
 * Moves a window, frame included, so that it lies inside a given area or its screen's available
 * area. It changes the position, not the size.
 */
#include "WindowPlace.h"

#include <algorithm>

#include <QGuiApplication>
#include <QLayout>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace WindowPlace {

void keepInside(QWidget& window, const QRect& area) {
    QRect place = window.frameGeometry();
    // Right and bottom come first, so a window larger than the area ends with its top left corner
    // in view.
    place.moveRight(std::min(place.right(), area.right()));
    place.moveBottom(std::min(place.bottom(), area.bottom()));
    place.moveLeft(std::max(place.left(), area.left()));
    place.moveTop(std::max(place.top(), area.top()));
    if (place.topLeft() != window.frameGeometry().topLeft())
        window.move(place.topLeft());
}

void keepOnScreen(QWidget& window) {
    if (QLayout* layout = window.layout())
        layout->activate();
    const QScreen* shownOn = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (shownOn != nullptr)
        keepInside(window, shownOn->availableGeometry());
}

} // namespace WindowPlace
