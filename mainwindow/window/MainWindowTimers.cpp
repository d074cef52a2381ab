/*
 * Sets up the main window's five timers and runs the system tick. The constructor names the
 * timers, sets their intervals and connects m_sys, but starts none of them.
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
        {&m_sys, "tmrSys", 200},
        {&m_refresh, "tmrRefresh", 1000},
        {&m_reconn, "tmrReconn", 2000},
        {&m_refreshHQ, "tmrRefreshHQ", 500},
        {&m_quotation, "tmrQuotation", 500},
    };
    for (const Setup& s : timers) {
        s.timer->setObjectName(QString::fromLatin1(s.name));
        s.timer->setInterval(s.interval);
    }
    connect(&m_sys, &QTimer::timeout, this, &MainWindowTimers::systemTick);
}

void MainWindowTimers::systemTick() {
    // Stopped during the steps, so a step that runs its own event loop cannot start a second tick
    // inside the first; the next tick comes 200 ms after the last step ends.
    m_sys.stop();
    ++m_systemTicks;
    for (const SystemStep& step : m_systemSteps) {
        try {
            step(m_systemTicks);
        } catch (const std::exception&) {
            // The clock, the time-outs and the lock must go on with the next tick.
        }
    }
    m_sys.start();
}

void MainWindowTimers::applyQuoteFlash(bool useHQFlash, int flashShowTime) {
    // A flashShowTime below the minimum is raised to it; a zero interval would fire on every turn
    // of the event loop.
    m_refreshHQ.setInterval(qMax(kMinimumFlashInterval, flashShowTime));
    if (useHQFlash)
        m_refreshHQ.start();
    else
        m_refreshHQ.stop();
}

void MainWindowTimers::applyQuoteSound(bool useQuoSound) {
    if (useQuoSound)
        m_quotation.start();
    else
        m_quotation.stop();
}

void MainWindowTimers::stopAtShutdown() {
    m_refresh.stop();
    m_sys.stop();
    m_reconn.stop();
}
