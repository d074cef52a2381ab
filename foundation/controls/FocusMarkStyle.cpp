#include "FocusMarkStyle.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPainter>
#include <QPen>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFocusRect>
#include <QStyleOptionFrame>
#include <QStyleOptionTab>
#include <QWidget>

void FocusMarkStyle::Install() {
    if (qobject_cast<FocusMarkStyle*>(QApplication::style()) != nullptr)
        return;
    QApplication::setStyle(new FocusMarkStyle(false));
}

void FocusMarkStyle::Mark(QWidget& control) {
    const auto* own = qobject_cast<FocusMarkStyle*>(control.style());
    if (own != nullptr && own->always_)
        return;
    auto* style = new FocusMarkStyle(true);
    style->setParent(&control);
    control.setStyle(style);
}

bool FocusMarkStyle::marks(const QStyleOption& option) const {
    return (option.state & State_HasFocus) &&
           (always_ || (option.state & State_KeyboardFocusChange));
}

void FocusMarkStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                        QPainter* painter, const QWidget* widget) const {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    const auto* box = qstyleoption_cast<const QStyleOptionComboBox*>(option);
    // The style's own focus frame, which it draws only for a focus that came by keys.
    if (!always_ || control != CC_ComboBox || box == nullptr || box->editable || !marks(*box))
        return;
    QStyleOptionFocusRect focus;
    focus.QStyleOption::operator=(*box);
    focus.state |= State_KeyboardFocusChange;
    focus.rect =
        subControlRect(CC_ComboBox, box, SC_ComboBoxEditField, widget).adjusted(0, 2, -1, -2);
    focus.backgroundColor = box->palette.color(QPalette::Button);
    drawPrimitive(PE_FrameFocusRect, &focus, painter, widget);
}

void FocusMarkStyle::drawControl(ControlElement element, const QStyleOption* option,
                                 QPainter* painter, const QWidget* widget) const {
    const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
    if (always_ && element == CE_TabBarTabLabel && tab != nullptr && marks(*tab)) {
        QProxyStyle::drawControl(element, option, painter, widget);
        // The style frames the current tab's title only for a focus that came by keys.
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(*tab);
        focus.state |= State_KeyboardFocusChange;
        focus.rect = subElementRect(SE_TabBarTabText, tab, widget).adjusted(-2, 1, 2, -1);
        drawPrimitive(PE_FrameFocusRect, &focus, painter, widget);
        return;
    }
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    if (element == CE_ShapedFrame && frame != nullptr && frame->frameShape != QFrame::NoFrame &&
        qobject_cast<const QAbstractScrollArea*>(widget) != nullptr && marks(*frame)) {
        QProxyStyle::drawControl(element, option, painter, widget);
        // A read-only text has no caret and an empty list no current row: the frame itself
        // shows the keys, in the colour of a focused field's outline.
        painter->save();
        painter->setPen(QPen(frame->palette.color(QPalette::Highlight), 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(frame->rect.adjusted(0, 0, -1, -1));
        painter->restore();
        return;
    }
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if ((element != CE_PushButton && element != CE_CheckBox) || button == nullptr ||
        !marks(*button)) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // The button drawn as the style draws it after Tab: its outline and focus frame marked.
    QStyleOptionButton focused = *button;
    focused.state |= State_KeyboardFocusChange;
    QProxyStyle::drawControl(element, &focused, painter, widget);
    // The style gives the default button the outline of a focused one, and its own focus
    // frame is faint: a dotted line inside the outline tells the focused button apart.
    painter->save();
    QPen dotted(button->palette.color(QPalette::ButtonText), 1, Qt::DotLine);
    painter->setPen(dotted);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(button->rect.adjusted(3, 3, -4, -4));
    painter->restore();
}

void FocusMarkStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                   QPainter* painter, const QWidget* widget) const {
    const auto* frame = qstyleoption_cast<const QStyleOptionFocusRect*>(option);
    if (!always_ || element != PE_FrameFocusRect || frame == nullptr || widget == nullptr ||
        !widget->hasFocus()) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // The frame of a check box's or a tab's text, drawn as after Tab.
    QStyleOptionFocusRect focused = *frame;
    focused.state |= State_KeyboardFocusChange;
    QProxyStyle::drawPrimitive(element, &focused, painter, widget);
}
