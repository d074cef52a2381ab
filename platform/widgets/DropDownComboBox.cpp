/*
 * Emits droppingDown() before the base class opens the list, closedUp() after hiding it.
 */
#include "DropDownComboBox.h"

void DropDownComboBox::showPopup() {
    emit droppingDown();
    QComboBox::showPopup();
}

void DropDownComboBox::hidePopup() {
    QComboBox::hidePopup();
    emit closedUp();
}
