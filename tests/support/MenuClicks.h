#pragma once

#include <functional>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>
#include <gtest/gtest.h>

#include "EventPump.h"

// The main window's menus as a user reaches them: a drop-down opens only from a button
// that shows whole on the menu bar, an item is chosen only where its open menu shows it.
// A command reached otherwise (an action's trigger) would pass for a menu the user
// cannot see. Header-only: the window tests and the tests against the peer share it.
namespace MenuClicks {

// The menu bar's button whose drop-down holds the item, directly or in a submenu.
inline QToolButton* ButtonFor(const QToolBar& bar, const QAction* item) {
    for (QAction* entry : bar.actions()) {
        auto* button = qobject_cast<QToolButton*>(bar.widgetForAction(entry));
        if (button == nullptr || button->menu() == nullptr)
            continue;
        for (QAction* shown : button->menu()->actions())
            if (shown == item ||
                (shown->menu() != nullptr && shown->menu()->actions().contains(item)))
                return button;
    }
    return nullptr;
}

// Clicks the menu bar's button as the user does; `inMenu` runs while its drop-down is
// open, and whatever stays open afterwards is closed. False, with what the user saw in
// `seen`, when the button does not show whole within the bar and the window, or its
// drop-down does not open.
inline bool OpenMenu(QWidget& window, QToolButton* button,
                     const std::function<void(QMenu&)>& inMenu, QString* seen = nullptr) {
    QString saw = QStringLiteral("none");
    const auto report = [&](bool result) {
        if (seen != nullptr)
            *seen = saw;
        return result;
    };
    // The last menu's closing has given the window back its focus.
    pumpEventsUntil([] { return QApplication::activePopupWidget() == nullptr; }, 1000);
    QApplication::setActiveWindow(&window);
    QCoreApplication::processEvents();
    if (button == nullptr || !button->isVisible()) {
        saw = QStringLiteral("no button to click");
        return report(false);
    }
    auto* bar = qobject_cast<QWidget*>(button->parent());
    const QRect inWindow(button->mapTo(&window, QPoint(0, 0)), button->size());
    if (bar == nullptr ||
        !bar->rect().contains(QRect(button->mapTo(bar, QPoint(0, 0)), button->size())) ||
        !window.rect().contains(inWindow)) {
        saw = QStringLiteral("the button lies outside the bar");
        return report(false);
    }
    bool opened = false;
    bool looked = false;
    // The button's menu runs its own loop from the press on: it is looked at once it shows
    // on the screen, its items laid out.
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        QWidget* popup = QApplication::activePopupWidget();
        if (popup == nullptr)
            return;
        auto* shown = qobject_cast<QMenu*>(popup);
        const bool own = shown != nullptr && shown == button->menu();
        if (own && (popup->windowHandle() == nullptr || !popup->windowHandle()->isExposed()))
            return;
        look.stop();
        looked = true;
        saw = popup->objectName() + QLatin1Char(' ') + popup->metaObject()->className();
        if (own) {
            opened = true;
            inMenu(*shown);
        }
        if (QWidget* still = QApplication::activePopupWidget())
            still->close();
    });
    // A window that shows while the menu is open closes the menu, as it does the user's:
    // the program opens some by itself when an answer comes in (the system messages after
    // the login's answers). The user clicks again; there are only a few such windows.
    for (int attempt = 0; attempt < 5 && !looked; ++attempt) {
        look.start(0);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        look.stop();
    }
    return report(opened);
}

// The same by the main menu's name ("mniEntrustMenu" behind the button "tbtnEntrustMenu").
inline bool OpenMenu(QWidget& window, const QToolBar& bar, const QString& menu,
                     const std::function<void(QMenu&)>& inMenu, QString* seen = nullptr) {
    return OpenMenu(window, bar.findChild<QToolButton*>(QStringLiteral("tbtn") + menu.mid(3)),
                    inMenu, seen);
}

// Clicks the item in the open menu, through its submenu when it sits in one. False when
// the menu does not show it.
inline bool ClickItem(QMenu& menu, QAction* item) {
    if (menu.actions().contains(item)) {
        if (!item->isVisible() || menu.actionGeometry(item).isEmpty())
            return false;
        QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(item).center());
        return true;
    }
    for (QAction* entry : menu.actions()) {
        QMenu* sub = entry->menu();
        if (sub == nullptr || !sub->actions().contains(item) || !entry->isVisible())
            continue;
        QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(entry).center());
        if (!pumpEventsUntil([&] { return sub->isVisible(); }, 2000) || !item->isVisible() ||
            sub->actionGeometry(item).isEmpty())
            return false;
        QTest::mouseClick(sub, Qt::LeftButton, {}, sub->actionGeometry(item).center());
        return true;
    }
    return false;
}

// Opens the drop-down that holds the item from the menu bar and clicks the item. What
// the item opens modally runs before this returns, as after the user's click.
inline bool ChooseItem(QWidget& window, const QToolBar& bar, QAction* item,
                       QString* seen = nullptr) {
    bool clicked = false;
    const bool opened =
        item != nullptr && OpenMenu(
                               window, ButtonFor(bar, item),
                               [&](QMenu& menu) { clicked = ClickItem(menu, item); }, seen);
    return opened && clicked;
}

// The same on the window as the user sees it: shown first when it is not yet.
inline ::testing::AssertionResult ChooseShown(QWidget& window, const QToolBar& bar, QAction* item) {
    if (item == nullptr)
        return ::testing::AssertionFailure() << "no item";
    if (!window.isVisible()) {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return ::testing::AssertionFailure() << "the window does not show";
    }
    QString seen;
    if (!ChooseItem(window, bar, item, &seen))
        return ::testing::AssertionFailure()
               << item->objectName().toStdString()
               << " is not where the user clicks; shown: " << seen.toStdString();
    return ::testing::AssertionSuccess();
}

// Opens a pop-up menu with a right click at the point of the widget (the context-menu
// request a right click makes) and clicks the item in it. False when no menu shows it.
inline bool ChooseFromPopup(QWidget& widget, QPoint at, QAction* item) {
    pumpEventsUntil([] { return QApplication::activePopupWidget() == nullptr; }, 1000);
    QTest::mouseClick(&widget, Qt::RightButton, {}, at);
    QMenu* menu = nullptr;
    const auto shown = [&] {
        menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return menu != nullptr && menu->isVisible();
    };
    if (!pumpEventsUntil(shown, 300)) {
        // The request a window system makes of the right click, where the platform
        // plug-in makes none.
        QContextMenuEvent request(QContextMenuEvent::Mouse, at, widget.mapToGlobal(at));
        QApplication::sendEvent(&widget, &request);
        if (!pumpEventsUntil(shown, 2000))
            return false;
    }
    if (!ClickItem(*menu, item)) {
        menu->close();
        return false;
    }
    return true;
}

} // namespace MenuClicks
