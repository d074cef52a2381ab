/*
 * Calls a handler repeatedly while it is enabled, has a handler and its interval is above 0; the
 * setters may come in any order.
 */
#include "IntervalTimer.h"

IntervalTimer::IntervalTimer(QObject* parent, int interval) : QObject(parent), interval_(interval) {
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (handler_)
            handler_();
    });
}

void IntervalTimer::setInterval(int interval) {
    interval_ = interval;
    update();
}

void IntervalTimer::setEnabled(bool enabled) {
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    update();
}

void IntervalTimer::setHandler(std::function<void()> handler) {
    handler_ = std::move(handler);
    update();
}

void IntervalTimer::update() {
    // A new interval or handler starts the wait afresh.
    timer_.stop();
    if (enabled_ && interval_ > 0 && handler_)
        timer_.start(interval_);
}
