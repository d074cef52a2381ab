#include "SelectionWhileFocused.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPalette>
#include <QProxyStyle>

namespace {

// Qt draws the text cursor of a field whose text is selected, focused or not, where the style
// lets a cursor blink beside a selection: a selection made in code left a still cursor in a
// field the keys were not in. The cursor of a field without the keys is hidden.
class CursorWhileFocusedStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_BlinkCursorWhenTextSelected && widget != nullptr && !widget->hasFocus())
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

void SelectionWhileFocused::install(QLineEdit* field) {
    auto* style = new CursorWhileFocusedStyle;
    style->setParent(field);
    field->setStyle(style);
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
    const QPalette plain =
        field_->parentWidget() ? field_->parentWidget()->palette() : QApplication::palette(field_);
    QPalette palette = field_->palette();
    palette.setColor(QPalette::Highlight,
                     plain.color(shown ? QPalette::Highlight : QPalette::Base));
    palette.setColor(QPalette::HighlightedText,
                     plain.color(shown ? QPalette::HighlightedText : QPalette::Text));
    field_->setPalette(palette);
}
