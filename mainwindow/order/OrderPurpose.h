#pragma once

#include <string>

// What an order the program sends on its own is for. Its words go before the order when
// the user is told that its answer was lost, its link dropped or the link did not take it,
// so that the user knows which command's order it was.
enum class OrderPurpose {
    RepriceOrder,      // the new order of a cancel and reprice
    ReverseOpen,       // the open of a reverse open
    MarketReverseOpen, // the open of a market reverse
    FastCloseResend,   // a cancelled close's lots, sent again by a fast close
    CardCloseResend,   // the same of a trade card's close
    ParkedOrder,       // a parked order sent
};

// The purpose's words, translated, as UTF-8.
std::string OrderPurposeText(OrderPurpose purpose);
