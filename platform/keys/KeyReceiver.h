#pragma once

class QObject;
class QWidget;

// A key press travels from the focused control up to its parents. A filter that watches a
// window's keys looks at each press once: where it first arrives.
namespace KeyReceiver {

// Whether the object is the widget or one of its controls, in its own window or embedded
// (a plug-in's window in the host's panel).
bool inside(const QWidget& window, const QObject* object);

// Whether the receiver is where the window's key press first arrives: the focused control
// inside the window, else the window itself.
bool isFirst(const QWidget& window, const QObject* receiver);

} // namespace KeyReceiver
