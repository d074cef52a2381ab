#pragma once

#include <QAbstractButton>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabBar>

// Whether a field or a tab shows its text whole, as its style lays it out: the checks of the
// tests that read a window as its user does.
namespace TextsWhole {

// The field's text fits its contents, within the room the field keeps each side.
inline bool fieldWhole(const QLineEdit& field) {
    QStyleOptionFrame option;
    option.initFrom(&field);
    option.rect = field.rect();
    option.lineWidth =
        field.hasFrame() ? field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &field)
                         : 0;
    const QRect contents = field.style()
                               ->subElementRect(QStyle::SE_LineEditContents, &option, &field)
                               .marginsRemoved(field.textMargins());
    constexpr int kSideRoom = 2;
    return field.fontMetrics().horizontalAdvance(field.text()) <= contents.width() - 2 * kSideRoom;
}

// The tab is as wide as its caption and the style's padding need, inside the bar and clear
// of the bar's scroll arrows.
inline bool tabWhole(const QTabBar& bar, int index) {
    const QRect place = bar.tabRect(index);
    const int needed = bar.fontMetrics().size(Qt::TextShowMnemonic, bar.tabText(index)).width() +
                       bar.style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, &bar);
    if (place.width() < needed || !bar.rect().contains(place))
        return false;
    for (const QAbstractButton* arrow : bar.findChildren<QAbstractButton*>())
        if (arrow->isVisible() && arrow->geometry().intersects(place))
            return false;
    return true;
}

} // namespace TextsWhole
