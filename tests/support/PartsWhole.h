/*
 * Walks the visible widgets inside a window and returns a readable line for each thing found cut
 * off; an empty list means nothing was found. cutParts drives it: it compares the window with its
 * screen, then each part with its parent's area, then has textWhole measure the part's text by
 * control type, and adds cut grid titles from GridsWhole. The measurements come from the live
 * layout, fonts and style, so the window has to be shown and laid out before the call.
 */
#pragma once

#include <string>
#include <vector>

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>

#include "ElidedLabel.h"
#include "GridsWhole.h"
#include "TextsWhole.h"

// What of a window its user cannot see whole: the check of the tests that read every window
// they open as its user does.
namespace PartsWhole {

inline std::string nameOf(const QWidget& part) {
    // The class name stands in for a missing object name, so an unnamed part can still be told
    // apart by type.
    const QString name = part.objectName().isEmpty()
                             ? QString::fromLatin1(part.metaObject()->className())
                             : part.objectName();
    return name.toStdString();
}

inline std::string place(const QRect& rect) {
    // Gives position, then size: "10,20 80x25" is 80 wide and 25 high at x 10, y 20.
    return std::to_string(rect.x()) + "," + std::to_string(rect.y()) + " " +
           std::to_string(rect.width()) + "x" + std::to_string(rect.height());
}

// A scrolled panel's content is whole where its scrolling brings it.
inline bool inScrolledView(const QWidget& part) {
    const QWidget* parent = part.parentWidget();
    // A scroll area's content is a child of its viewport, which is a child of the area, hence the
    // two steps up. Deeper descendants do not match and are held to their own parent's bounds.
    const auto* area =
        parent ? qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()) : nullptr;
    return area != nullptr && area->viewport() == parent;
}

inline QString shownCaption(const QString& text) {
    // Removes mnemonic marks, which take no width: "&File" becomes "File". In "A && B" only the
    // second sign goes, leaving the "A & B" that is drawn.
    return QString(text).remove(QRegularExpression(QStringLiteral("&(?!&)")));
}

// Whether the control shows its text whole, as far as it is a control that shows one.
inline bool textWhole(const QWidget& part, std::string* what) {
    // The first matching type decides. `what` is written only once there is a text to measure, so
    // it stays as it was for controls that are passed over.
    const QFontMetrics metrics = part.fontMetrics();
    if (auto* label = qobject_cast<const QLabel*>(&part)) {
        // A single line's width says nothing about labels that shorten, wrap, carry markup or span
        // lines, so these count as whole.
        if (qobject_cast<const ElidedLabel*>(label) || label->wordWrap() ||
            label->text().contains(u'<') || label->text().contains(u'\n'))
            return true;
        *what = label->text().toStdString();
        // contentsRect leaves out the frame but not the label's margin, which is taken off both
        // sides: 100 wide with margin 2 leaves 96 for the text.
        return metrics.horizontalAdvance(shownCaption(label->text())) <=
               label->contentsRect().width() - 2 * label->margin();
    }
    if (auto* check = qobject_cast<const QCheckBox*>(&part)) {
        *what = check->text().toStdString();
        // The size hint already includes the indicator and its spacing, so the whole control is
        // compared and not just the text.
        return check->text().isEmpty() || check->width() >= check->sizeHint().width();
    }
    if (auto* radio = qobject_cast<const QRadioButton*>(&part)) {
        *what = radio->text().toStdString();
        return radio->text().isEmpty() || radio->width() >= radio->sizeHint().width();
    }
    if (auto* button = qobject_cast<const QPushButton*>(&part)) {
        *what = button->text().toStdString();
        const int margin = part.style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &part);
        // With an icon 16 wide and a style margin of 6, a caption 50 wide needs 50 + 20 + 6 = 76.
        const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
        return metrics.horizontalAdvance(shownCaption(button->text())) + icon + margin <=
               button->width();
    }
    if (auto* box = qobject_cast<const QComboBox*>(&part)) {
        // An editable box lets the user scroll through its text, so only a fixed choice has to
        // fit.
        if (box->isEditable() || box->currentText().isEmpty())
            return true;
        *what = box->currentText().toStdString();
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.editable = false;
        // The style gives the room left for the text beside the arrow and frame, which the box's
        // own width would overstate.
        const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                         QStyle::SC_ComboBoxEditField, box);
        return metrics.horizontalAdvance(box->currentText()) <= field.width();
    }
    if (auto* field = qobject_cast<const QLineEdit*>(&part)) {
        // Text in a writable field can be scrolled, and a masked one is not shown as it is;
        // neither is measured.
        if (!field->isReadOnly() || field->echoMode() != QLineEdit::Normal)
            return true;
        *what = field->text().toStdString();
        return TextsWhole::fieldWhole(*field);
    }
    if (auto* list = qobject_cast<const QListWidget*>(&part)) {
        // The widest item as the list lays it out, its check box among it.
        int widest = -1;
        // Hidden items are left out; when no item is shown, widest stays -1 and the list counts as
        // whole.
        for (int row = 0; row < list->count(); ++row)
            if (!list->item(row)->isHidden() &&
                (widest < 0 || metrics.horizontalAdvance(list->item(row)->text()) >
                                   metrics.horizontalAdvance(list->item(widest)->text())))
                widest = row;
        if (widest < 0)
            return true;
        *what = list->item(widest)->text().toStdString();
        // The column hint covers check boxes and icons as well as text; the widest item found
        // above only supplies the name to report.
        if (list->sizeHintForColumn(0) > list->viewport()->width())
            return false;
        // No row stands half in sight at the list's edge.
        const QRect seen = list->viewport()->rect();
        for (int row = 0; row < list->count(); ++row) {
            const QRect place = list->visualItemRect(list->item(row));
            // Rows wholly out of sight pass, since scrolling reaches them. With rows 18 high in a
            // viewport of 100, the sixth spans 90 to 107 and fails.
            if (!list->item(row)->isHidden() && place.intersects(seen) && !seen.contains(place)) {
                *what = list->item(row)->text().toStdString();
                return false;
            }
        }
        return true;
    }
    if (auto* tabs = qobject_cast<const QTabBar*>(&part)) {
        for (int tab = 0; tab < tabs->count(); ++tab) {
            *what = tabs->tabText(tab).toStdString();
            // TextShowMnemonic keeps the mnemonic mark out of the width; the style's space around
            // a tab's text is then added.
            const int needed =
                metrics.size(Qt::TextShowMnemonic, tabs->tabText(tab)).width() +
                part.style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, &part);
            if (tabs->isTabVisible(tab) && tabs->tabRect(tab).width() < needed)
                return false;
        }
        return true;
    }
    // Other types pass with no text named; cutParts visits their children separately.
    return true;
}

// What of the window its user cannot see whole, each named with the place it has.
inline std::vector<std::string> cutParts(const QWidget& window) {
    std::vector<std::string> cut;
    const QRect screen = window.screen()->availableGeometry();
    // The frame geometry includes the title bar, and the available area excludes space reserved by
    // the desktop, such as panels.
    if (!screen.contains(window.frameGeometry()))
        cut.push_back(nameOf(window) + " at " + place(window.frameGeometry()) + " off the screen " +
                      place(screen));
    for (const QWidget* part : window.findChildren<QWidget*>()) {
        // Nested windows have screen coordinates, not their parent's, and a focus frame is meant
        // to reach beyond the control it surrounds; measuring either here would give false
        // reports.
        if (!part->isVisible() || part->isWindow() || qobject_cast<const QFocusFrame*>(part))
            continue;
        const QWidget* parent = part->parentWidget();
        // Both rectangles are in the parent's coordinates: a part at x 90 and 20 wide is reported
        // in a parent 100 wide.
        if (!inScrolledView(*part) && !parent->rect().contains(part->geometry()))
            cut.push_back(nameOf(*part) + " at " + place(part->geometry()) + " beyond " +
                          nameOf(*parent) + " " + place(parent->rect()));
        std::string text;
        // This runs even when the position was already reported, so one part can add two lines.
        if (!textWhole(*part, &text))
            cut.push_back(nameOf(*part) + " \"" + text + "\" cut in " + place(part->geometry()));
        if (auto* grid = qobject_cast<const StringGrid*>(part); grid && grid->isVisible())
            for (std::string& title : GridsWhole::cutTitles(*grid))
                cut.push_back(std::move(title));
    }
    return cut;
}

} // namespace PartsWhole
