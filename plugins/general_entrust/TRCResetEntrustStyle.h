#pragma once

#include <QString>

class QWidget;
class TfrmCommTrade;

// The field layout of each order type and the condition lists per exchange of the
// general entrust window (class methods only).
class TRCResetEntrustStyle {
public:
    // Resets the entry (unless switching between spread and swap on a Dalian
    // contract) and lays the window out for the type 1 to 6.
    static void ApplyOrderType(TfrmCommTrade& form, int orderType);
    // The time-condition items of the exchange; any text but "", "F1" to "F4" leaves
    // the list as it is.
    static void FillConditions(TfrmCommTrade& form, const QString& exchange);
    // The rows below the condition list: valid date for GTD, volume type for a
    // Shanghai IOC.
    static void ConditionChanged(TfrmCommTrade& form);
    // Both buttons 30 pixels below the control's top, the panels after them.
    static void MoveButtonsBelow(TfrmCommTrade& form, const QWidget* control);

    static constexpr int kRowStep = 26;
    static constexpr int kFirstLabelTop = 10;
    // The fields' height of the tallest order type (take-profit and stop-loss: eight rows,
    // the buttons' row 26 pixels below the last input's top).
    static constexpr int kTallestFields = kFirstLabelTop + 7 * kRowStep - 6 + 26;
};
