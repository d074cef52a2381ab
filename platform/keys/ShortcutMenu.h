#pragma once

#include <QMenu>

class QAction;
class QStyleOptionMenuItem;

// A drop-down menu that shows its items' keys as MenuKeyText writes them.
class ShortcutMenu : public QMenu {
public:
    using QMenu::QMenu;

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;
};
