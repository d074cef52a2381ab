#pragma once

#include <chrono>
#include <functional>

#include <QCoreApplication>
#include <QElapsedTimer>

// Processes UI events until the condition holds. The limit only keeps a broken test
// from hanging the run; no test asserts how long anything takes.
inline bool processEventsUntil(const std::function<bool()>& condition, int limitMs = 20000) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (!condition()) {
        if (elapsed.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}
