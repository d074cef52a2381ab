#pragma once

#include <QApplication>
#include <QContextMenuEvent>
#include <QTest>
#include <QWidget>

// Keys as the window system delivers them to a program's window: to the open menu, else to
// the control that has the keys. Header-only, for the window tests and the tests against
// the peer.
namespace KeyStrokes {

// Where X sends the next key: the open menu, or the window's control with the keys. A
// closed menu leaves its window active under a window system; offscreen the window is
// activated again, as the user's window is.
inline QWidget* keyTarget(QWidget& window) {
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup;
    if (QApplication::activeWindow() != window.window()) {
        QApplication::setActiveWindow(window.window());
        QCoreApplication::processEvents();
    }
    QWidget* focused = QApplication::focusWidget();
    return focused != nullptr ? focused : window.window();
}

inline void pressKey(QWidget& window, Qt::Key key,
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(keyTarget(window), key, modifiers);
}

// The menu key: its press, and the request for the focused control's pop-up menu at its
// cursor that the X platform makes of it and the offscreen platform does not.
inline void pressMenuKey(QWidget& window) {
    QWidget* target = keyTarget(window);
    QTest::keyClick(target, Qt::Key_Menu);
    QCoreApplication::processEvents();
    if (QApplication::activePopupWidget() != nullptr)
        return;
    const QPoint at = target->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    QContextMenuEvent request(QContextMenuEvent::Keyboard, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &request);
}

} // namespace KeyStrokes
