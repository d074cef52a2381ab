#pragma once

#include <QApplication>
#include <QMenu>
#include <QProxyStyle>
#include <QStringList>
#include <QStyleOptionMenuItem>
#include <QTest>

#include "EventPump.h"

// What a menu draws: the texts its style is asked to paint for its items, each the
// caption and, after a tab, the keys as the user reads them. Header-only: the platform,
// window and peer tests share it.
namespace DrawnMenuTexts {

class Recorder : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (element == CE_MenuItem)
            if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option))
                if (item->menuItemType != QStyleOptionMenuItem::Separator)
                    texts << item->text;
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    mutable QStringList texts;
};

// The item texts of the menu as it paints itself once, open where it is (or at `at`
// when it is closed), its own style put back afterwards.
inline QStringList of(QMenu& menu, const QPoint& at = QPoint(20, 20)) {
    Recorder recorder;
    QStyle* own = menu.style();
    menu.setStyle(&recorder);
    const bool wasOpen = menu.isVisible();
    if (!wasOpen)
        menu.popup(at);
    // A menu opened again paints once the window system shows it again.
    pumpEventsUntil(
        [&] {
            recorder.texts.clear();
            menu.repaint();
            return !recorder.texts.isEmpty();
        },
        5000);
    const QStringList texts = recorder.texts;
    if (!wasOpen)
        menu.hide();
    menu.setStyle(own == QApplication::style() ? nullptr : own);
    return texts;
}

} // namespace DrawnMenuTexts
