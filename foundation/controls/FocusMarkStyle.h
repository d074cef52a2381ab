#pragma once

#include <QProxyStyle>

class QWidget;

// A control shows where the cursor stands. The program's style draws the focus frame of a combo
// box without an edit field, a button, a check box or a tab only for a focus the window took by
// keys it follows itself, gives the default button the outline of a focused one, and draws no
// frame at all around a text box without a caret or a list without rows: a keyboard user could
// not see which control the next keys reach.
class FocusMarkStyle : public QProxyStyle {
    Q_OBJECT
public:
    // The program's style for every window, the plug-ins' too: while the keyboard is at work in
    // a window its focused control is marked.
    static void Install();

    // The style is the control's child and marks it from now on, also after a click.
    static void Mark(QWidget& control);

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;

private:
    explicit FocusMarkStyle(bool always) : always_(always) {}

    // Whether the control drawn in the option is to show its focus.
    bool marks(const QStyleOption& option) const;

    const bool always_;
};
