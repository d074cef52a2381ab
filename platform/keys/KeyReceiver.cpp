/*
 * Decides from parent links and the current focus widget whether a key event concerns a window.
 */
#include "KeyReceiver.h"

#include <QApplication>
#include <QWidget>

namespace KeyReceiver {

bool inside(const QWidget& window, const QObject* object) {
    const auto* widget = qobject_cast<const QWidget*>(object);
    // isAncestorOf stops at a window's border, so a dialog or an open menu that the window owns
    // does not count as inside.
    return widget != nullptr && (widget == &window || window.isAncestorOf(widget));
}

bool isFirst(const QWidget& window, const QObject* receiver) {
    if (!inside(window, receiver))
        return false;
    const QWidget* first = QApplication::focusWidget();
    if (first == nullptr || !inside(window, first))
        first = &window;
    return receiver == first;
}

} // namespace KeyReceiver
