/*
 * Finds the taskbar by comparing the primary screen's whole area with its available area; without
 * a screen both fields keep their defaults.
 */
#include "PopupDesktop.h"

#include <QGuiApplication>
#include <QScreen>

PopupDesktop PopupDesktop::primaryScreen() {
    PopupDesktop desktop;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return desktop;
    const QRect full = screen->geometry();
    const QRect work = screen->availableGeometry();
    desktop.workArea = work;
    // The first differing edge wins. QRect::bottom() is the last row inside: with 1040 of 1080
    // rows available, the bar starts at 1039 + 1 and is 1079 - 1039 = 40 high.
    if (work.top() > full.top())
        desktop.taskbar = QRect(full.left(), full.top(), full.width(), work.top() - full.top());
    else if (work.left() > full.left())
        desktop.taskbar = QRect(full.left(), full.top(), work.left() - full.left(), full.height());
    else if (work.right() < full.right())
        desktop.taskbar =
            QRect(work.right() + 1, full.top(), full.right() - work.right(), full.height());
    else
        desktop.taskbar =
            QRect(full.left(), work.bottom() + 1, full.width(), full.bottom() - work.bottom());
    return desktop;
}
