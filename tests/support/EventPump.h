#pragma once

#include <functional>

#include <QEventLoop>
#include <QTimer>

// An upper bound for a condition to come about, not a measurement: it only keeps a
// broken test from hanging the run.
inline constexpr int kPumpLimitMs = 30000;

// Runs the UI thread's event loop until the condition holds, looking at it every few
// milliseconds; false when it still does not hold at the limit. Header-only, so that
// the plug-ins' tests, which link none of the program's layers, use it too.
inline bool pumpEventsUntil(const std::function<bool()>& condition, int limitMs = kPumpLimitMs) {
    if (condition())
        return true;
    QEventLoop loop;
    QTimer poll;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (condition())
            loop.quit();
    });
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    poll.start(5);
    limit.start(limitMs);
    loop.exec();
    return condition();
}
