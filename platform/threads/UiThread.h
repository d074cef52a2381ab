#pragma once

#include <functional>
#include <stop_token>

class QObject;

// Hands work from any thread to the UI thread. Work posted from one thread runs
// in the order it was posted, interleaved in posting order with window messages.
class UiThread {
public:
    static bool isCurrent();

    // Queues the work and returns at once. Without an application object the work is dropped.
    static void post(std::function<void()> work);

    // The same, for work that belongs to `context`, an object of the UI thread: the work is
    // dropped (released at once) when the context is deleted before the work ran. It keeps
    // its place in the order above. The caller vouches that the context lives until this
    // returns.
    static void post(QObject* context, std::function<void()> work);

    // On the UI thread the work runs at once; elsewhere it is posted as above.
    static void runOrPost(QObject* context, std::function<void()> work);

    // Runs the work on the UI thread and waits until it has run; on the UI thread itself it
    // runs at once. A stop requested on `stop` before the UI thread took the work cancels it:
    // the result is then false and the work never runs, so a thread that is being stopped by
    // the UI thread can never deadlock it. An exception of the work is rethrown here.
    static bool runAndWait(const std::function<void()>& work, std::stop_token stop = {});
};
