#pragma once

#include <QString>
#include <QtCore/qnamespace.h>

class QKeySequence;

// A key combination as the menus, their hints and the menu shortcut editor show it: the
// modifiers in the order Shift, Ctrl, Alt, each with its "+", then the key ("Shift+Ctrl+H").
// Qt's own text puts Ctrl first: one combination would read two ways in the same window.
namespace MenuKeyText {

QString modifiers(Qt::KeyboardModifiers held);
// The first combination of the sequence; empty for none.
QString of(const QKeySequence& keys);

} // namespace MenuKeyText
