/*
 * Watches the key presses of one line edit and decides whether the edit still sees them: true from
 * the filter swallows a key, false lets it through.
 */
#include "NumberKeyFilter.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>

// The edit owns the filter. The target is held weakly, so once it is deleted Enter is still
// swallowed but does nothing.
NumberKeyFilter::NumberKeyFilter(QLineEdit* edit, bool withPoint, QWidget* enterTarget, Enter enter)
    : QObject(edit), withPoint_(withPoint), enter_(enter), enterTarget_(enterTarget) {
    edit->installEventFilter(this);
}

bool NumberKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        auto* button = qobject_cast<QAbstractButton*>(enterTarget_.data());
        // A held key repeats: one press of the button per press of the key.
        if (enter_ == Enter::PressesTarget && button != nullptr) {
            if (!key->isAutoRepeat())
                button->click();
        } else if (enterTarget_) {
            enterTarget_->setFocus();
        }
        return true;
    }
    // An unprintable character, such as the code 3 of Ctrl+C, passes too, which leaves the edit
    // its shortcuts.
    if (key->key() == Qt::Key_Backspace || key->text().isEmpty() || !key->text().at(0).isPrint())
        return false;
    const QChar c = key->text().at(0);
    const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
    const bool point = withPoint_ && c == QLatin1Char('.');
    return !(digit || point);
}
