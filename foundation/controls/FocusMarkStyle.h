#pragma once

#include <QProxyStyle>

class QCheckBox;
class QComboBox;
class QPushButton;

// A combo box without an edit field, a push button or a check box shows where the cursor stands,
// whichever way it came there: the program's style draws their focus frame only for a focus
// the window took by keys it follows itself, so a keyboard user could not see which box the
// next keys change or which button Space presses. A focused button also shows a dotted
// frame, which sets it apart from the default button's look.
class FocusMarkStyle : public QProxyStyle {
    Q_OBJECT
public:
    // The style is the control's child and marks it from now on.
    static void Mark(QComboBox& box);
    static void Mark(QPushButton& button);
    static void Mark(QCheckBox& box);

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};
