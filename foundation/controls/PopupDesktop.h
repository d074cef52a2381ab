#pragma once

#include <optional>

#include <QRect>

// Where the message popups may go: the work area (the screen without the
// taskbar) and the taskbar's rectangle. Right and bottom are exclusive, as the
// placement arithmetic of the popups expects.
struct PopupDesktop {
    QRect workArea;
    // Empty when nothing tells where the taskbar is.
    std::optional<QRect> taskbar;

    // The primary screen. Its reserved strip (the difference between the screen
    // and its available area) stands for the taskbar; a screen without one is
    // taken as having an empty bar along its bottom.
    static PopupDesktop primaryScreen();
};
