#pragma once

#include <QProxyStyle>

class QComboBox;

// A combo box without an edit field shows where the cursor stands, whichever way it came
// there: the program's style may draw no focus frame for such a box, so a keyboard user
// could not see which box the next keys change.
class FocusMarkStyle : public QProxyStyle {
    Q_OBJECT
public:
    // The style is the box's child and marks it from now on.
    static void Mark(QComboBox& box);

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;
};
