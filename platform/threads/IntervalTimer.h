#pragma once

#include <functional>

#include <QObject>
#include <QTimer>

// A window timer: runs while enabled with an interval above 0 and a handler; a new
// interval restarts the count, enabling an enabled timer changes nothing. UI thread.
class IntervalTimer : public QObject {
    Q_OBJECT
public:
    explicit IntervalTimer(QObject* parent = nullptr, int interval = 1000);

    int interval() const { return interval_; }
    void setInterval(int interval);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActive() const { return timer_.isActive(); }

    void setHandler(std::function<void()> handler);

private:
    void update();

    QTimer timer_;
    int interval_;
    bool enabled_ = true;
    std::function<void()> handler_;
};
