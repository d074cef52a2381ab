/*
 * Builds a shortcut's display text by writing the modifiers itself and leaving only the key's name
 * to Qt.
 */
#include "MenuKeyText.h"

#include <QKeySequence>

namespace MenuKeyText {

QString modifiers(Qt::KeyboardModifiers held) {
    QString text;
    if (held & Qt::ShiftModifier)
        text += QStringLiteral("Shift+");
    if (held & Qt::ControlModifier)
        text += QStringLiteral("Ctrl+");
    if (held & Qt::AltModifier)
        text += QStringLiteral("Alt+");
    if (held & Qt::MetaModifier)
        text += QStringLiteral("Meta+");
    return text;
}

QString of(const QKeySequence& keys) {
    if (keys.isEmpty())
        return {};
    const QKeyCombination combination = keys[0];
    // The key goes to Qt without its modifiers, else they would appear twice: Ctrl+Shift+H gives
    // "Shift+Ctrl+" and then "H".
    return modifiers(combination.keyboardModifiers()) +
           QKeySequence(combination.key()).toString(QKeySequence::PortableText);
}

} // namespace MenuKeyText
