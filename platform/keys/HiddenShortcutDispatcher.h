#pragma once

#include <vector>

#include <QObject>
#include <QPointer>

class QAction;
class QKeyEvent;
class QMenu;
class QWidget;

// Menu and popup-menu shortcuts of a window must work even while their item is hidden
// or sits in a popup menu that is not open, as the system expects. Qt disables a hidden
// action's shortcut and only knows shortcuts of actions on a visible widget, so this
// dispatcher takes the key presses that no active shortcut took and triggers the
// watched action with that shortcut. A key that the focused control claims for itself
// stays with the control; an action that Qt dispatches itself is never triggered twice.
// An action whose shortcut is a widget's own (Qt::WidgetShortcut) only names a key that
// its control handles: it is never dispatched. A window embedded in another (a plug-in's
// window in the host's panel) with a dispatcher of its own keeps the keys it knows while
// the focus is inside it, whichever dispatcher was made first.
class HiddenShortcutDispatcher : public QObject {
    Q_OBJECT
public:
    explicit HiddenShortcutDispatcher(QWidget* window);
    ~HiddenShortcutDispatcher() override;

    // Watches the action (and, for a submenu, its items). Watching twice changes nothing.
    void watch(QAction* action);
    // Watches every item of the menu and its submenus as they stand now.
    void watchMenu(QMenu* menu);

    // Whether Qt itself dispatches the action's shortcut at this moment.
    static bool qtDispatches(const QAction* action);

    // Triggers the watched action for the key; false when none matched. Public for tests.
    bool dispatch(const QKeyEvent& key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The watched action the key triggers now; null when none.
    QAction* match(const QKeyEvent& key) const;
    // Whether a dispatcher of a window embedded in this one takes the key pressed there.
    bool innerTakes(const QObject* receiver, const QKeyEvent& key) const;

    QPointer<QWidget> window_;
    std::vector<QPointer<QAction>> actions_;
};
