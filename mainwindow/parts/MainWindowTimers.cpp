/*
 * Gives the five timers their names and intervals but starts none of them. Only sys_ has its
 * timeout connected here, to systemTick, which hands a growing count to the steps in their order;
 * the apply methods switch the flash and sound timers.
 */
#include "MainWindowTimers.h"

#include <exception>

MainWindowTimers::MainWindowTimers(QObject* parent) : QObject(parent) {
    struct Setup {
        QTimer* timer;
        const char* name;
        int interval;
    };
    const Setup timers[] = {
        {&sys_, "tmrSys", 200},
        {&refresh_, "tmrRefresh", 1000},
        {&reconn_, "tmrReconn", 2000},
        {&refreshHQ_, "tmrRefreshHQ", 500},
        {&quotation_, "tmrQuotation", 500},
    };
    for (const Setup& s : timers) {
        s.timer->setObjectName(QString::fromLatin1(s.name));
        s.timer->setInterval(s.interval);
    }
    connect(&sys_, &QTimer::timeout, this, &MainWindowTimers::systemTick);
}

void MainWindowTimers::systemTick() {
    // A step that spins an event loop cannot set off a second tick inside this one, and the next
    // 200 ms count from the end of the last step.
    sys_.stop();
    ++systemTicks_;
    for (const SystemStep& step : systemSteps_) {
        try {
            step(systemTicks_);
        } catch (const std::exception&) {
            // The clock, the time-outs and the lock must go on with the next tick.
        }
    }
    sys_.start();
}

void MainWindowTimers::applyQuoteFlash(bool useHQFlash, int flashShowTime) {
    // A flashShowTime of 40 gives 100 ms, one of 300 stays 300.
    refreshHQ_.setInterval(qMax(kMinimumFlashInterval, flashShowTime));
    if (useHQFlash)
        refreshHQ_.start();
    else
        refreshHQ_.stop();
}

void MainWindowTimers::applyQuoteSound(bool useQuoSound) {
    if (useQuoSound)
        quotation_.start();
    else
        quotation_.stop();
}

void MainWindowTimers::stopAtShutdown() {
    refresh_.stop();
    sys_.stop();
    reconn_.stop();
}
