#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QKeyEvent;
class QKeySequence;
class QMenu;
class QToolBar;
class QToolButton;
class QWidget;

// A tool bar whose buttons drop down menus answers the keyboard as a menu bar does. F10
// opens the first menu. Alt pressed and released alone marks the first button; Alt with a
// button's underlined letter, or the letter alone while a button is marked, opens its
// menu. While a button is marked or one of the menus is open, Left and Right walk the
// bar; Down, Up, Enter and Space open the marked button's menu; Esc closes a menu back to
// its button and leaves the bar from there. When an item is chosen or the bar is left,
// the keys go back to the control that had them.
class ToolBarMenuKeys : public QObject {
public:
    // Watches the keys of the window and its controls; the bar's buttons and their menus
    // are looked up as they stand at each key.
    ToolBarMenuKeys(QWidget* window, QToolBar* bar);
    ~ToolBarMenuKeys() override;

    // The button that holds the keys while the bar is in its keyboard mode, else null.
    QToolButton* markedButton() const { return marked_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool inWindow(const QObject* object) const;
    QList<QToolButton*> buttons() const;
    bool isButton(const QObject* object) const;
    // The bar's button whose menu this is, through submenus; `top` tells whether the
    // menu is the button's own drop-down.
    QToolButton* buttonOfMenu(const QMenu* menu, bool* top = nullptr) const;
    QToolButton* neighbour(QToolButton* button, int step) const;
    QToolButton* buttonWithMnemonic(const QKeyEvent& key) const;

    bool markedKey(QKeyEvent* key);
    bool menuKey(QMenu* menu, QKeyEvent* key);
    bool takesKey(const QKeyEvent& key) const;

    void mark(QToolButton* button);
    void leave();
    void open(QToolButton* button);
    void stepMenu(QMenu* menu, int step);
    void closeMenus();
    void watchClosing(QToolButton* button);
    void menuHidden(QToolButton* button);
    void giveKeysBack();

    QPointer<QWidget> window_;
    QPointer<QToolBar> bar_;
    QPointer<QToolButton> marked_;
    // The control that had the keys before the bar took them.
    QPointer<QWidget> returnTo_;
    QList<QPointer<QMenu>> watchedMenus_;
    // The menu the keys opened, while it is open.
    QPointer<QMenu> keyedMenu_;
    bool altAlone_ = false;
    bool stepping_ = false;
    bool backToBar_ = false;
};
