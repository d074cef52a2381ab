#pragma once

#include "ArbitOrderInput.h"
#include "OrderInput.h"

// What the order road needs of the trade link: the order requests, each packed with the
// session's request head and sent without waiting. True when the link took the request.
class ITradeLink {
public:
    virtual ~ITradeLink() = default;

    virtual bool PlaceEntrust(const OrderInput& input) = 0;
    virtual bool PlaceArbitEntrust(const ArbitOrderInput& input) = 0;
};
