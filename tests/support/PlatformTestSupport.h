#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <chrono>
#include <functional>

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
