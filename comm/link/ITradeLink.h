#pragma once

#include <string>

#include "ArbitOrderInput.h"
#include "OrderInput.h"

// What the order road needs of the trade link: the order requests, each packed with the
// session's request head and sent without waiting. True when the link took the request.
class ITradeLink {
public:
    virtual ~ITradeLink() = default;

    // `handle`, when given, receives the request's handle, which its answer names.
    // `purpose` says what an order the program sends on its own is for ("撤单改价的新委托"),
    // so that the user can tell it when its fate is unknown; empty for the user's own.
    virtual bool PlaceEntrust(const OrderInput& input, int* handle = nullptr,
                              const std::string& purpose = {}) = 0;
    virtual bool PlaceArbitEntrust(const ArbitOrderInput& input,
                                   const std::string& purpose = {}) = 0;
};
