#pragma once

#include <memory>

#include <QIcon>
#include <QObject>
#include <QString>

#include "WindowMessages.h"

class QSystemTrayIcon;

// The notification-area icon. Mouse actions on it reach the owner window as its
// callback message: first parameter the icon id, second the mouse event's number.
class TrayIcon : public QObject {
    Q_OBJECT
public:
    static constexpr qintptr LeftButtonDown = 0x201;
    static constexpr qintptr LeftButtonDoubleClick = 0x203;
    static constexpr qintptr RightButtonDown = 0x204;
    static constexpr int MaxTipLength = 63; // the shell's tip field holds 63 characters and a NUL

    explicit TrayIcon(QObject* parent = nullptr);
    ~TrayIcon() override;

    // Shows the icon; false when the desktop has no notification area.
    bool add(WindowHandle owner, int id, unsigned callbackMessage, const QIcon& icon,
             const QString& tip);
    void remove();
    void setTip(const QString& tip);

    bool isAdded() const { return added_; }
    QString tip() const { return tip_; }
    WindowHandle owner() const { return owner_; }
    int id() const { return id_; }
    unsigned callbackMessage() const { return callbackMessage_; }

    // What a click posts; public so tests can drive it without a notification area.
    void notifyOwner(qintptr mouseEvent) const;

    static QString cutTip(const QString& tip);

private:
    std::unique_ptr<QSystemTrayIcon> icon_;
    WindowHandle owner_ = 0;
    int id_ = 0;
    unsigned callbackMessage_ = 0;
    QString tip_;
    bool added_ = false;
};
