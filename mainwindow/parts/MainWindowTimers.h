#pragma once

#include <functional>
#include <vector>

#include <QObject>
#include <QTimer>

// The main window's five timers with their intervals and the rules that start
// and stop them. None runs before login.
class MainWindowTimers : public QObject {
    Q_OBJECT
public:
    explicit MainWindowTimers(QObject* parent = nullptr);

    QTimer& tmrSys() { return sys_; }
    QTimer& tmrRefresh() { return refresh_; }
    QTimer& tmrReconn() { return reconn_; }
    QTimer& tmrRefreshHQ() { return refreshHQ_; }
    QTimer& tmrQuotation() { return quotation_; }

    // The parts of one system tick, in their order; each gets the tick count.
    using SystemStep = std::function<void(int tick)>;
    void setSystemSteps(std::vector<SystemStep> steps) { systemSteps_ = std::move(steps); }
    // One tick: stops the timer, runs every step (a failing step does not keep
    // the others from running) and starts the timer again.
    void systemTick();
    int systemTickCount() const { return systemTicks_; }

    // The quote repaint timer runs exactly while the flash is on, at least every
    // 100 ms.
    void applyQuoteFlash(bool useHQFlash, int flashShowTime);
    // The open/close sound timer runs exactly while the sounds are on.
    void applyQuoteSound(bool useQuoSound);

    // The clean-up at program end stops these three.
    void stopAtShutdown();

    static constexpr int kMinimumFlashInterval = 100;

private:
    QTimer sys_;
    QTimer refresh_;
    QTimer reconn_;
    QTimer refreshHQ_;
    QTimer quotation_;
    std::vector<SystemStep> systemSteps_;
    int systemTicks_ = 0;
};
