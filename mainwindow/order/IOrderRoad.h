#pragma once

#include <string>

#include "ArbitOrderInput.h"
#include "OrderInput.h"

// The road every order of the main window takes once it is filled and checked: the
// operator's head, the confirmation, the trade link and the entrust log. The order
// panel, the mini order window, the position operations and the trade card send here.
class IOrderRoad {
public:
    virtual ~IOrderRoad() = default;

    // noConfirm 0: asks "下单确认" when ConfirmEntrust is set; 1: never asks. True when
    // the trade link took the request. `purpose` says what an order the program sends on
    // its own is for (OrderPurposeText); empty for the user's own.
    virtual bool SendEntrust(const OrderInput& record, int noConfirm,
                             const std::string& purpose = {}) = 0;
    virtual bool SendArbitEntrust(const ArbitOrderInput& record,
                                  const std::string& purpose = {}) = 0;
};
