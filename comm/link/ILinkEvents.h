#pragma once

#include <cstdint>
#include <string>

#include "OrderMatchKey.h"
#include "ReceivingSide.h"

class TFuturesZ4Comm;

// What happens on the links that the main window takes over: asynchronous answers,
// link states, the link objects themselves and the orders whose fate waits for an answer.
// Called on the kit's thread unless said otherwise.
class ILinkEvents {
public:
    virtual ~ILinkEvents() = default;

    // Answers of asynchronous requests go to the answer worker, which dispatches them
    // on the UI thread.
    virtual void EnqueueAnswer(const std::string& body, int functionNo, int returnCode) = 0;
    virtual void LinkStateChanged(bool tradeLink, bool up) = 0;
    // The main window's two link objects; null while not created.
    virtual TFuturesZ4Comm* TradeLinkObject() = 0;
    virtual TFuturesZ4Comm* PushLinkObject() = 0;
    // The receiving side of the main window (modes, plug-ins, workers); empty until it
    // exists, and then answers go to EnqueueAnswer and pushes are dropped.
    virtual ReceivingSide Receivers() { return {}; }
    // The trade link took an order request under `handle` (sending thread); `order`
    // names it for the user, `key` for its status push; `sendingTick` is the clock
    // service's tick count just before it left.
    virtual void OrderSent(int handle, const std::string& order, const OrderMatchKey& key,
                           std::uint32_t sendingTick) {
        (void)handle;
        (void)order;
        (void)key;
        (void)sendingTick;
    }
    // The trade link did not take an order request (it is down): the order was not sent,
    // and nothing sends it again. Sending thread.
    virtual void OrderNotSent(const std::string& order) { (void)order; }
    // An answer to the request under `handle` arrived on the trade link.
    virtual void TradeAnswerArrived(int handle) { (void)handle; }
};
