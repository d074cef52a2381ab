#include "FocusMarkStyle.h"

#include <QComboBox>
#include <QStyleOptionComboBox>
#include <QStyleOptionFocusRect>

void FocusMarkStyle::Mark(QComboBox& box) {
    auto* style = new FocusMarkStyle;
    style->setParent(&box);
    box.setStyle(style);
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
