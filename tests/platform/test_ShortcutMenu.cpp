/*
 * Checks the key texts shown in menus: MenuKeyText writes a key sequence with its modifiers as
 * Shift, Ctrl, Alt, and ShortcutMenu draws its items that way.
 */
#include <QAction>
#include <QKeySequence>
#include <gtest/gtest.h>

#include "DrawnMenuTexts.h"
#include "MenuKeyText.h"
#include "ShortcutMenu.h"

namespace {

// The flags are bits of one value, so the order in which a case combines them has no effect on the
// text. An empty sequence gives an empty text.
TEST(MenuKeyText, PutsTheModifiersInTheOrderShiftCtrlAlt) {
    const struct {
        QKeySequence keys;
        const char* text;
    } cases[] = {
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H), "Shift+Ctrl+H"},
        {QKeySequence(Qt::ALT | Qt::CTRL | Qt::SHIFT | Qt::Key_W), "Shift+Ctrl+Alt+W"},
        {QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_5), "Shift+Alt+5"},
        {QKeySequence(Qt::ALT | Qt::CTRL | Qt::Key_0), "Ctrl+Alt+0"},
        {QKeySequence(Qt::CTRL | Qt::Key_M), "Ctrl+M"},
        {QKeySequence(Qt::Key_F5), "F5"},
        {QKeySequence(Qt::Key_Delete), "Del"},
        {QKeySequence(), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MenuKeyText::of(c.keys).toStdString(), c.text) << c.text;
}

TEST(ShortcutMenu, DrawsItsItemsKeysInTheEditorsOrder) {
    ShortcutMenu menu;
    menu.addAction(QStringLiteral("委托参数"))
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H));
    menu.addAction(QStringLiteral("迷你委托"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    menu.addSeparator();
    menu.addAction(QStringLiteral("关于"));
    // Keys the item's own text names after a tab stay as written.
    menu.addAction(QStringLiteral("刷新\tF5 / Ctrl+Shift+R"))
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R));
    // Whether a context menu shows shortcuts can depend on the platform, so each item asks for it.
    for (QAction* item : menu.actions())
        item->setShortcutVisibleInContextMenu(true);
    // Five actions give four texts, as the separator has none, and an item without a shortcut has
    // no tab.
    EXPECT_EQ(
        DrawnMenuTexts::of(menu),
        (QStringList{QStringLiteral("委托参数\tShift+Ctrl+H"), QStringLiteral("迷你委托\tCtrl+M"),
                     QStringLiteral("关于"), QStringLiteral("刷新\tF5 / Ctrl+Shift+R")}));
}

} // namespace
