#include "FocusMarkStyle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPainter>
#include <QPen>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFocusRect>

namespace {

void MarkWith(QWidget& control) {
    if (qobject_cast<FocusMarkStyle*>(control.style()) != nullptr)
        return;
    auto* style = new FocusMarkStyle;
    style->setParent(&control);
    control.setStyle(style);
}

} // namespace

void FocusMarkStyle::Mark(QComboBox& box) {
    MarkWith(box);
}

void FocusMarkStyle::Mark(QPushButton& button) {
    MarkWith(button);
}

void FocusMarkStyle::Mark(QCheckBox& box) {
    MarkWith(box);
}

void FocusMarkStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                        QPainter* painter, const QWidget* widget) const {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    const auto* box = qstyleoption_cast<const QStyleOptionComboBox*>(option);
    if (control != CC_ComboBox || box == nullptr || box->editable || !(box->state & State_HasFocus))
        return;
    // The style's own focus frame, which it draws only for a focus that came by keys.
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
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if ((element != CE_PushButton && element != CE_CheckBox) || button == nullptr ||
        !(button->state & State_HasFocus)) {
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
