#include "WheelFocusGuard.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPointer>

namespace {

QPointer<WheelFocusGuard>& installedGuard() {
    static QPointer<WheelFocusGuard> guard;
    return guard;
}

QWidget* guardedBox(QObject* watched) {
    if (auto* combo = qobject_cast<QComboBox*>(watched))
        return combo;
    return qobject_cast<QAbstractSpinBox*>(watched);
}

} // namespace

void WheelFocusGuard::install() {
    if (installedGuard() || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    installedGuard() = new WheelFocusGuard(qApp);
    qApp->installEventFilter(installedGuard());
}

bool WheelFocusGuard::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::Polish && type != QEvent::Wheel)
        return false;
    QWidget* box = guardedBox(watched);
    if (box == nullptr)
        return false;
    if (type == QEvent::Polish) {
        // A wheel would otherwise give the box the focus on its way in.
        if (box->focusPolicy() == Qt::WheelFocus)
            box->setFocusPolicy(Qt::StrongFocus);
        return false;
    }
    if (box->hasFocus())
        return false;
    // Ignored, the wheel goes on to the box's parents: the page around it scrolls.
    event->ignore();
    return true;
}

// Every application of the program and the plug-ins gets it, tests included.
static void installWheelFocusGuard() {
    WheelFocusGuard::install();
}
Q_COREAPP_STARTUP_FUNCTION(installWheelFocusGuard)
