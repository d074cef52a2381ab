/*
 * Runs a keyboard mode for a tool bar from one application-wide event filter. eventFilter sorts
 * the presses: those in a menu go to menuKey, those on the marked button to markedKey, while F10
 * or a lone Alt starts at the first usable button. mark and open note in returnTo_ the control
 * that had the focus; giveKeysBack hands the focus back, and leave or menuHidden forgets the
 * control. A watched menu's closing ends in menuHidden, where stepping_ and backToBar_, set before
 * the close, decide whether the mode goes on.
 */
#include "ToolBarMenuKeys.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

#include "KeyReceiver.h"
#include "SanitizerHandover.h"

namespace {

// True also when no modifier is reported, so an Alt press counts whether or not it carries its own
// flag.
bool onlyAltHeld(Qt::KeyboardModifiers modifiers) {
    return (modifiers & ~(Qt::AltModifier | Qt::KeypadModifier)) == Qt::NoModifier;
}

bool noneHeld(Qt::KeyboardModifiers modifiers) {
    return (modifiers & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// A letter or digit typed as itself, which names a button by its underlined letter.
bool typedCharacter(const QKeyEvent& key) {
    // Shift is not in the mask, so a capital letter counts as typed too.
    return !key.text().isEmpty() && key.text().at(0).isPrint() &&
           (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) ==
               Qt::NoModifier;
}

// Searches submenus to any depth. It does not compare the outer menu itself, so buttonOfMenu tests
// that first.
bool holdsMenu(const QMenu* outer, const QMenu* inner) {
    if (outer == nullptr)
        return false;
    for (const QAction* item : outer->actions()) {
        const QMenu* sub = item->menu();
        if (sub != nullptr && (sub == inner || holdsMenu(sub, inner)))
            return true;
    }
    return false;
}

} // namespace

ToolBarMenuKeys::ToolBarMenuKeys(QWidget* window, QToolBar* bar)
    : QObject(window), window_(window), bar_(bar) {
    // On the application, not the window: key presses in an open menu go to the menu and would not
    // pass a filter on the window.
    qApp->installEventFilter(this);
}

ToolBarMenuKeys::~ToolBarMenuKeys() {
    if (qApp != nullptr)
        qApp->removeEventFilter(this);
}

bool ToolBarMenuKeys::inWindow(const QObject* object) const {
    return window_ && KeyReceiver::inside(*window_, object);
}

QList<QToolButton*> ToolBarMenuKeys::buttons() const {
    QList<QToolButton*> shown;
    if (!bar_)
        return shown;
    for (QAction* entry : bar_->actions()) {
        auto* button = qobject_cast<QToolButton*>(bar_->widgetForAction(entry));
        // Buttons that are hidden, disabled or without a menu are left out, so walking the bar
        // does not stop at one that cannot open.
        if (button != nullptr && button->menu() != nullptr && button->isVisible() &&
            button->isEnabled())
            shown << button;
    }
    return shown;
}

// Looser than buttons(): a hidden, disabled or menuless button counts too, so that mark and open
// do not note one as the control to return to.
bool ToolBarMenuKeys::isButton(const QObject* object) const {
    if (!bar_ || object == nullptr)
        return false;
    for (QAction* entry : bar_->actions())
        if (bar_->widgetForAction(entry) == object)
            return qobject_cast<const QToolButton*>(object) != nullptr;
    return false;
}

QToolButton* ToolBarMenuKeys::buttonOfMenu(const QMenu* menu, bool* top) const {
    if (!bar_ || menu == nullptr)
        return nullptr;
    for (QAction* entry : bar_->actions()) {
        auto* button = qobject_cast<QToolButton*>(bar_->widgetForAction(entry));
        if (button == nullptr || button->menu() == nullptr)
            continue;
        const bool own = button->menu() == menu;
        if (own || holdsMenu(button->menu(), menu)) {
            // Written only when a button is found; on a null result the caller's value stands.
            if (top != nullptr)
                *top = own;
            return button;
        }
    }
    return nullptr;
}

QToolButton* ToolBarMenuKeys::neighbour(QToolButton* button, int step) const {
    const QList<QToolButton*> shown = buttons();
    if (shown.isEmpty())
        return nullptr;
    const auto at = shown.indexOf(button);
    // A null button, or one no longer usable, gives the first: neighbour(nullptr, 0) is how F10
    // and Alt find their start.
    if (at < 0)
        return shown.front();
    const auto count = shown.size();
    // The count is added because % keeps the sign: with three buttons, step -1 from index 0 gives
    // (-1 % 3 + 3) % 3 = 2, the last one.
    return shown[((at + step) % count + count) % count];
}

QToolButton* ToolBarMenuKeys::buttonWithMnemonic(const QKeyEvent& key) const {
    for (QToolButton* button : buttons()) {
        // The sequence reads Alt plus the letter, so only its key is compared: "&File" matches a
        // plain F. A title without an underlined letter gives an empty sequence and is skipped.
        const QKeySequence mnemonic = QKeySequence::mnemonic(button->text());
        if (!mnemonic.isEmpty() && mnemonic[0].key() == key.key())
            return button;
    }
    return nullptr;
}

bool ToolBarMenuKeys::takesKey(const QKeyEvent& key) const {
    switch (key.key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return true;
    default:
        return typedCharacter(key);
    }
}

bool ToolBarMenuKeys::eventFilter(QObject* watched, QEvent* event) {
    sanitizerAcquire(event); // every event passes here, also those queued by other threads
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // A click while Alt is down means that Alt was not pressed alone, so its release must not
        // mark the bar.
        altAlone_ = false;
        return false;
    case QEvent::FocusOut: {
        // The user went elsewhere in the window: the keys stay where they went. An open
        // menu or another window takes them only for a while.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (watched == marked_ && reason != Qt::PopupFocusReason &&
            reason != Qt::ActiveWindowFocusReason) {
            marked_ = nullptr;
            returnTo_ = nullptr;
        }
        return false;
    }
    case QEvent::Shortcut:
        // Alt with a button's underlined letter.
        if (!isButton(watched))
            return false;
        open(static_cast<QToolButton*>(watched));
        // Taken, so that the button does not also act on the shortcut by itself.
        return true;
    // Qt sends this before it tries the shortcuts. Accepting it makes the key arrive as a KeyPress
    // for markedKey instead of triggering an action with the same key, so takesKey must list what
    // markedKey handles.
    case QEvent::ShortcutOverride: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (!marked_ || watched != marked_ || !takesKey(*key))
            return false;
        key->accept();
        return true;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Done before the returns below, wherever the key goes: in Alt+F the F clears the flag and
        // the release of Alt then does nothing.
        if (key->key() != Qt::Key_Alt)
            altAlone_ = false;
        // Comes before the isFirst test, which an open menu, being a window of its own, would
        // fail.
        if (auto* menu = qobject_cast<QMenu*>(watched))
            return menuKey(menu, key);
        if (!window_ || !KeyReceiver::isFirst(*window_, watched))
            return false;
        if (key->key() == Qt::Key_Alt && onlyAltHeld(key->modifiers()) && !key->isAutoRepeat() &&
            QApplication::activePopupWidget() == nullptr) {
            altAlone_ = true;
            return false;
        }
        if (marked_ && watched == marked_)
            return markedKey(key);
        if (QApplication::activePopupWidget() != nullptr)
            return false;
        if (key->key() == Qt::Key_F10 && noneHeld(key->modifiers())) {
            open(neighbour(nullptr, 0));
            return true;
        }
        return false;
    }
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Alt || !altAlone_ || !inWindow(watched))
            return false;
        // Cleared at the first arrival: the same release passing on to the parents would otherwise
        // leave the bar it has just marked.
        altAlone_ = false;
        if (marked_)
            leave();
        else if (QApplication::activePopupWidget() == nullptr)
            mark(neighbour(nullptr, 0));
        return false;
    }
    default:
        return false;
    }
}

bool ToolBarMenuKeys::markedKey(QKeyEvent* key) {
    switch (key->key()) {
    case Qt::Key_Left:
        mark(neighbour(marked_, -1));
        return true;
    case Qt::Key_Right:
        mark(neighbour(marked_, 1));
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        open(marked_);
        return true;
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        leave();
        return true;
    default:
        break;
    }
    if (!typedCharacter(*key))
        return false;
    if (QToolButton* named = buttonWithMnemonic(*key))
        open(named);
    // Taken even when no title has the letter, so stray typing stops at the bar.
    return true;
}

// False leaves the key to the menu itself; menus that do not hang from the bar are left alone
// entirely.
bool ToolBarMenuKeys::menuKey(QMenu* menu, QKeyEvent* key) {
    bool top = false;
    QToolButton* button = buttonOfMenu(menu, &top);
    if (button == nullptr)
        return false;
    switch (key->key()) {
    case Qt::Key_Left:
        // A submenu closes back into its menu, as Qt does.
        if (!top)
            return false;
        stepMenu(menu, -1);
        return true;
    case Qt::Key_Right: {
        const QAction* active = menu->activeAction();
        // Right opens the submenu of an enabled item, which Qt does itself. On other items it
        // moves to the next title, from inside a submenu too.
        if (active != nullptr && active->menu() != nullptr && active->isEnabled())
            return false;
        stepMenu(menu, 1);
        return true;
    }
    case Qt::Key_Escape:
        // A menu the keys opened closes back to its title; one the mouse opened just closes.
        backToBar_ = top && menu == keyedMenu_;
        // Not taken, so Qt closes the menu and menuHidden reads the flag just set.
        return false;
    case Qt::Key_F10:
        closeMenus();
        return true;
    default:
        return false;
    }
}

void ToolBarMenuKeys::mark(QToolButton* button) {
    if (button == nullptr)
        return;
    // Noted once and kept while the mark walks along the bar.
    if (!returnTo_) {
        QWidget* focused = QApplication::focusWidget();
        if (focused != nullptr && inWindow(focused) && !isButton(focused))
            returnTo_ = focused;
    }
    // Set before setFocus: the old button's FocusOut then no longer matches marked_, and returnTo_
    // survives the step.
    marked_ = button;
    // The style draws the focus frame only for a focus the keyboard moved.
    window_->setAttribute(Qt::WA_KeyboardFocusChange);
    button->setFocus(Qt::ShortcutFocusReason);
}

void ToolBarMenuKeys::giveKeysBack() {
    QToolButton* was = marked_;
    // Cleared before the focus moves, else the FocusOut handler would drop returnTo_, which is
    // still needed here and, after open, for an Esc back to the bar.
    marked_ = nullptr;
    if (returnTo_ && returnTo_->isVisible() && returnTo_->isEnabled())
        returnTo_->setFocus(Qt::OtherFocusReason);
    else if (was != nullptr)
        was->clearFocus();
}

void ToolBarMenuKeys::leave() {
    giveKeysBack();
    returnTo_ = nullptr;
}

void ToolBarMenuKeys::open(QToolButton* button) {
    if (button == nullptr || button->menu() == nullptr)
        return;
    QMenu* menu = button->menu();
    // The menu's closing gives the keys to the control that had them before the bar.
    if (marked_) {
        giveKeysBack();
    } else if (!returnTo_) {
        QWidget* focused = QApplication::focusWidget();
        if (focused != nullptr && inWindow(focused) && !isButton(focused))
            returnTo_ = focused;
    }
    watchClosing(button);
    keyedMenu_ = menu;
    button->setDown(true);
    menu->popup(button->mapToGlobal(QPoint(0, button->height())));
    const auto items = menu->actions();
    for (QAction* item : items) {
        // The first item that can be chosen is made active, so Enter works at once.
        if (!item->isSeparator() && item->isVisible() && item->isEnabled()) {
            menu->setActiveAction(item);
            break;
        }
    }
}

void ToolBarMenuKeys::stepMenu(QMenu* menu, int step) {
    QToolButton* from = buttonOfMenu(menu);
    QToolButton* to = neighbour(from, step);
    // With a single usable button the step leads back to it, and its menu stays open.
    if (to == nullptr || to == from)
        return;
    // Makes menuHidden keep returnTo_ during the change. The old menu closes first because
    // menuHidden also clears keyedMenu_, which open then sets for the new one.
    stepping_ = true;
    closeMenus();
    stepping_ = false;
    open(to);
}

void ToolBarMenuKeys::closeMenus() {
    // Closes from the innermost menu outwards, asking anew for the active popup each time; a popup
    // that is not the bar's ends the loop.
    while (auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        if (buttonOfMenu(shown) == nullptr)
            break;
        shown->close();
    }
}

void ToolBarMenuKeys::watchClosing(QToolButton* button) {
    QMenu* menu = button->menu();
    // A second connection would run menuHidden twice for one closing. The entry of a destroyed
    // menu turns null, so a new menu at the same address is still watched.
    if (watchedMenus_.contains(menu))
        return;
    watchedMenus_ << menu;
    QPointer<QToolButton> owner = button;
    connect(menu, &QMenu::aboutToHide, this, [this, owner] { menuHidden(owner); });
}

void ToolBarMenuKeys::menuHidden(QToolButton* button) {
    keyedMenu_ = nullptr;
    if (button != nullptr)
        button->setDown(false);
    if (stepping_)
        return;
    if (backToBar_) {
        backToBar_ = false;
        // Once the menu has given the keys back to the window.
        QPointer<QToolButton> target = button;
        QTimer::singleShot(0, this, [this, target] {
            if (target && target->isVisible())
                mark(target);
        });
        return;
    }
    // The mode is over; the next visit must note the focused control afresh.
    returnTo_ = nullptr;
}
