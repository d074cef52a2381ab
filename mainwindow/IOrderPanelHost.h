#pragma once

#include <QString>

#include "OrderInput.h"

// What the order panel needs of the main window.
class IOrderPanelHost {
public:
    virtual ~IOrderPanelHost() = default;

    virtual bool IsTradeLinkUp() const = 0;
    // The bill-confirmation flag is "1" and the client lacks the right "-".
    virtual bool BillUnconfirmed() const = 0;
    virtual bool OpenWithoutBillRight() const = 0;
    virtual bool ShfeMarketToLimitPrice() const = 0; // ShfeMOrderToHLPrice
    virtual bool DonotClearLastEntrustData() const = 0;
    // Message line: kind 0 error (red), 1 success.
    virtual void ShowReturnMessage(int kind, const QString& text) = 0;
    // TfrmMain.SendEntrust (record, noConfirm).
    virtual bool SendEntrust(const OrderInput& record, int noConfirm) = 0;
};
