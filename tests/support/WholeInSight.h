#pragma once

#include <string>

#include <QRect>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

// Whether a control is there whole for the eye: shown, inside every widget it lies in up to
// its window, under no other widget, and its window on the screen. The check of the tests
// that walk a window by keys.
inline ::testing::AssertionResult WholeInSight(const QWidget& widget) {
    const auto name = [](const QObject* object) {
        return object ? object->objectName().toStdString() : std::string("nothing");
    };
    if (!widget.isVisible())
        return ::testing::AssertionFailure() << name(&widget) << " is hidden";
    for (const QWidget* outer = widget.isWindow() ? nullptr : widget.parentWidget();
         outer != nullptr; outer = outer->parentWidget()) {
        const QRect inOuter(widget.mapTo(outer, QPoint(0, 0)), widget.size());
        if (!outer->rect().contains(inOuter))
            return ::testing::AssertionFailure() << name(&widget) << " is cut by " << name(outer)
                                                 << " (" << outer->metaObject()->className() << ")";
        if (outer->isWindow())
            break;
    }
    // Nothing lies over it: a plug-in's window placed over a panel leaves the panel shown.
    if (!widget.isWindow()) {
        const QWidget* seen =
            widget.window()->childAt(widget.mapTo(widget.window(), widget.rect().center()));
        if (seen != &widget && !widget.isAncestorOf(seen))
            return ::testing::AssertionFailure() << name(&widget) << " lies under " << name(seen);
    }
    const QRect onScreen(widget.mapToGlobal(QPoint(0, 0)), widget.size());
    const QScreen* screen = widget.screen();
    if (screen == nullptr || !screen->geometry().contains(onScreen))
        return ::testing::AssertionFailure() << name(&widget) << " is off the screen";
    return ::testing::AssertionSuccess();
}
