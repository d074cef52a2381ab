#pragma once

#include <functional>

#include <QObject>
#include <QtGlobal>

class WindowMessageEvent;

// A window's number for records and other threads: never reused, 0 for none. Fields
// that hold one take 8 bytes.
using WindowHandle = quint64;

// Posting and sending numbered window messages. A posted message is queued and runs on
// the window's (UI) thread in posting order; a message to a window that no longer
// exists is dropped, as the system drops a message to a closed window.
class WindowMessages {
public:
    // The handle of a window, the same one each time; 0 for none. Call on the window's thread.
    static WindowHandle handleOf(QObject* window);
    static bool exists(WindowHandle window);

    // Any thread. False when the window no longer exists.
    static bool post(WindowHandle window, unsigned message, qintptr wParam, qintptr lParam);
    // The caller vouches that the window lives until the call returns.
    static bool post(QObject* window, unsigned message, qintptr wParam, qintptr lParam);

    // Delivers the message now (on the UI thread; another thread waits for it) and gives
    // the receiver's result; 0 when the window does not exist.
    static qintptr send(WindowHandle window, unsigned message, qintptr wParam, qintptr lParam);

    // Receives the window messages of a window without subclassing it; true = handled.
    // One receiver per window; a later one replaces it.
    using Receiver = std::function<bool(WindowMessageEvent& message)>;
    static void setReceiver(QObject* window, Receiver receiver);
};
