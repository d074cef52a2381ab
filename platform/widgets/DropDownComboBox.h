#pragma once

#include <QComboBox>

// A combo box that tells when its list is about to drop down and when it closed
// up, so a window can fill or widen the list first.
class DropDownComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;

    void showPopup() override;
    void hidePopup() override;

signals:
    void droppingDown();
    void closedUp();
};
