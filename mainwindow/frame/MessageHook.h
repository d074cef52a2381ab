#pragma once

#include <cstdint>

#include <QEvent>
#include <QObject>
#include <QPointF>
#include <QtGlobal>

#include "IMessageHookHost.h"
#include "WindowMessageIds.h"
#include "WindowMessages.h"

// The application's message hook (`TfrmMain.ApplicationMessageHook`): sees every input
// event of the UI thread, never takes one. Key and button activity restarts the idle
// count of the automatic screen lock; a mouse move posts 0x724 and a left-button release
// 0x723 to the main window for the automatic-code panel.
class MessageHook : public QObject {
    Q_OBJECT
public:
    static constexpr int TicksPerSecond = 5; // of the 200 ms system timer

    explicit MessageHook(IMessageHookHost& host, QObject* parent = nullptr);
    ~MessageHook() override;

    int IdleCount() const { return idleCount_; }
    // One system-timer tick, only with UseAutoLock: after the lock time without input
    // the count restarts and the screen locks.
    void IdleTick(int autoLockSeconds);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Qt hands one input event to the window and then to each widget it propagates to;
    // the system saw it once.
    bool SeenBefore(const QEvent* event);

    IMessageHookHost& host_;
    int idleCount_ = 0;
    QEvent::Type lastType_ = QEvent::None;
    quint64 lastTimestamp_ = 0;
    QPointF lastPosition_;
};
