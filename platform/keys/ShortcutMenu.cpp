#include "ShortcutMenu.h"

#include <QAction>
#include <QStyleOptionMenuItem>

#include "MenuKeyText.h"

void ShortcutMenu::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const {
    QMenu::initStyleOption(option, action);
    // An item whose own text names its keys after a tab keeps them as written.
    if (action == nullptr || action->text().contains(QLatin1Char('\t')))
        return;
    const qsizetype tab = option->text.indexOf(QLatin1Char('\t'));
    if (tab >= 0)
        option->text = option->text.left(tab + 1) + MenuKeyText::of(action->shortcut());
}
