/*
 * Shows a system tray icon and passes clicks on it to an owner window as posted messages. add
 * stores the owner, id and message number and connects the icon's activations to notifyOwner,
 * which posts them until remove clears added_.
 */
#include "TrayIcon.h"

#include <QSystemTrayIcon>

TrayIcon::TrayIcon(QObject* parent) : QObject(parent) {}

TrayIcon::~TrayIcon() {
    remove();
}

bool TrayIcon::add(WindowHandle owner, int id, unsigned callbackMessage, const QIcon& icon,
                   const QString& tip) {
    owner_ = owner;
    id_ = id;
    callbackMessage_ = callbackMessage;
    tip_ = cutTip(tip);
    // Set before the tray is looked for, so notifyOwner posts even where add returns false.
    added_ = true;
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return false;
    icon_ = std::make_unique<QSystemTrayIcon>(icon);
    icon_->setToolTip(tip_);
    connect(icon_.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                switch (reason) {
                case QSystemTrayIcon::Trigger:
                    notifyOwner(LeftButtonDown);
                    break;
                case QSystemTrayIcon::DoubleClick:
                    notifyOwner(LeftButtonDoubleClick);
                    break;
                case QSystemTrayIcon::Context:
                    notifyOwner(RightButtonDown);
                    break;
                // Other reasons, such as a middle click, post nothing.
                default:
                    break;
                }
            });
    icon_->show();
    return true;
}

void TrayIcon::remove() {
    if (icon_)
        icon_->hide();
    icon_.reset();
    added_ = false;
}

void TrayIcon::setTip(const QString& tip) {
    tip_ = cutTip(tip);
    if (icon_)
        icon_->setToolTip(tip_);
}

void TrayIcon::notifyOwner(qintptr mouseEvent) const {
    if (added_)
        WindowMessages::post(owner_, callbackMessage_, id_, mouseEvent);
}

QString TrayIcon::cutTip(const QString& tip) {
    // Shorter tips pass unchanged; of 70 characters the first 63 stay.
    return tip.left(MaxTipLength);
}
