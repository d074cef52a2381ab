/*
 * Hides a line edit's selection while the field has no focus, by painting it in the ordinary base
 * and text colours. The event filter calls Show on each focus change, and the constructor calls it
 * once for the starting state.
 */
#include "SelectionWhileFocused.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPalette>

void SelectionWhileFocused::install(QLineEdit* field) {
    field->installEventFilter(new SelectionWhileFocused(field));
}

SelectionWhileFocused::SelectionWhileFocused(QLineEdit* field) : QObject(field), field_(field) {
    Show(field->hasFocus());
}

bool SelectionWhileFocused::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        Show(event->type() == QEvent::FocusIn);
    return QObject::eventFilter(watched, event);
}

void SelectionWhileFocused::Show(bool shown) {
    // Colours come from the parent, since the field's own highlight may already be overwritten.
    const QPalette plain =
        field_->parentWidget() ? field_->parentWidget()->palette() : QApplication::palette(field_);
    QPalette palette = field_->palette();
    palette.setColor(QPalette::Highlight,
                     plain.color(shown ? QPalette::Highlight : QPalette::Base));
    palette.setColor(QPalette::HighlightedText,
                     plain.color(shown ? QPalette::HighlightedText : QPalette::Text));
    field_->setPalette(palette);
}
