#pragma once

#include <QProxyStyle>

class QWidget;

// A control shows where the cursor stands, whichever way it came there: the program's style
// draws the focus frame of a combo box without an edit field, a button, a check box or a tab
// only for a focus the window took by keys it follows itself, so a keyboard user could not see
// which box the next keys change or which button Space presses. A focused button also shows a
// dotted frame, which sets it apart from the default button's look.
class FocusMarkStyle : public QProxyStyle {
    Q_OBJECT
public:
    // The style is the control's child and marks it from now on.
    static void Mark(QWidget& control);

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};
