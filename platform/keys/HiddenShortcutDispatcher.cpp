#include "HiddenShortcutDispatcher.h"

#include <algorithm>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>

#include "KeyReceiver.h"
#include "SanitizerHandover.h"

namespace {

// Qt reports every hidden action as disabled; the action's own enabled state shows only
// while it is visible. Showing it for the look-up paints nothing: no event is processed
// before it is hidden again.
bool enabledWhenShown(QAction* action) {
    if (action->isVisible())
        return action->isEnabled();
    const QSignalBlocker blocker(action);
    action->setVisible(true);
    const bool enabled = action->isEnabled();
    action->setVisible(false);
    return enabled;
}

// Every dispatcher alive, for a window's to find those of the windows embedded in it. UI
// thread only.
std::vector<HiddenShortcutDispatcher*>& liveDispatchers() {
    static std::vector<HiddenShortcutDispatcher*> dispatchers;
    return dispatchers;
}

} // namespace

HiddenShortcutDispatcher::HiddenShortcutDispatcher(QWidget* window)
    : QObject(window), window_(window) {
    qApp->installEventFilter(this);
    liveDispatchers().push_back(this);
}

HiddenShortcutDispatcher::~HiddenShortcutDispatcher() {
    auto& live = liveDispatchers();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    if (qApp != nullptr)
        qApp->removeEventFilter(this);
}

void HiddenShortcutDispatcher::watch(QAction* action) {
    if (action == nullptr)
        return;
    if (std::find(actions_.begin(), actions_.end(), action) == actions_.end())
        actions_.emplace_back(action);
    if (action->menu() != nullptr)
        watchMenu(action->menu());
}

void HiddenShortcutDispatcher::watchMenu(QMenu* menu) {
    if (menu == nullptr)
        return;
    const auto items = menu->actions();
    for (QAction* item : items)
        watch(item);
}

bool HiddenShortcutDispatcher::qtDispatches(const QAction* action) {
    if (action == nullptr || !action->isVisible() || !action->isEnabled())
        return false;
    const auto owners = action->associatedObjects();
    for (QObject* owner : owners) {
        if (auto* menu = qobject_cast<QMenu*>(owner)) {
            // An item of a menu counts when the menu itself hangs on a shown widget.
            QAction* menuAction = menu->menuAction();
            const auto menuOwners = menuAction->associatedObjects();
            for (QObject* menuOwner : menuOwners) {
                auto* widget = qobject_cast<QWidget*>(menuOwner);
                if (widget == nullptr || !widget->isVisible() || !widget->isEnabled())
                    continue;
                if (qobject_cast<QMenu*>(widget) == nullptr || qtDispatches(menuAction))
                    return true;
            }
            continue;
        }
        auto* widget = qobject_cast<QWidget*>(owner);
        if (widget != nullptr && widget->isVisible() && widget->isEnabled())
            return true;
    }
    return false;
}

QAction* HiddenShortcutDispatcher::match(const QKeyEvent& key) const {
    if (key.key() == 0 || key.key() == Qt::Key_unknown)
        return nullptr;
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    const QKeySequence pressed(QKeyCombination(modifiers, static_cast<Qt::Key>(key.key())));
    for (const QPointer<QAction>& action : actions_) {
        // A widget's own key is handled by that widget; its item only names it.
        if (action.isNull() || action->shortcutContext() == Qt::WidgetShortcut ||
            qtDispatches(action))
            continue;
        const auto shortcuts = action->shortcuts();
        const bool matches =
            std::any_of(shortcuts.begin(), shortcuts.end(), [&](const QKeySequence& s) {
                return s.matches(pressed) == QKeySequence::ExactMatch;
            });
        if (matches && enabledWhenShown(action))
            return action;
    }
    return nullptr;
}

bool HiddenShortcutDispatcher::dispatch(const QKeyEvent& key) {
    QAction* action = match(key);
    if (action == nullptr)
        return false;
    action->trigger();
    return true;
}

bool HiddenShortcutDispatcher::innerTakes(const QObject* receiver, const QKeyEvent& key) const {
    for (const HiddenShortcutDispatcher* inner : liveDispatchers())
        if (inner != this && !inner->window_.isNull() && window_->isAncestorOf(inner->window_) &&
            KeyReceiver::inside(*inner->window_, receiver) && inner->match(key) != nullptr)
            return true;
    return false;
}

bool HiddenShortcutDispatcher::eventFilter(QObject* watched, QEvent* event) {
    sanitizerAcquire(event); // every event passes here, also those queued by other threads
    // The watched widget may be a window of its own or a page embedded in another window
    // (a plug-in's window in the host's panel): its keys are those of its own controls.
    if (event->type() != QEvent::KeyPress || window_.isNull() ||
        !KeyReceiver::isFirst(*window_, watched))
        return false;
    auto* receiver = static_cast<QWidget*>(watched);
    auto* key = static_cast<QKeyEvent*>(event);
    // The control claims keys it handles itself (text input, its own shortcuts).
    QKeyEvent probe(QEvent::ShortcutOverride, key->key(), key->modifiers(), key->text(),
                    key->isAutoRepeat(), static_cast<ushort>(key->count()));
    probe.ignore();
    QCoreApplication::sendEvent(receiver, &probe);
    if (probe.isAccepted() || innerTakes(receiver, *key))
        return false;
    return dispatch(*key);
}
