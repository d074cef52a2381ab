#pragma once

struct CombineOrder;
struct OrderInput;
struct PendingReplaceOrder;

// The orders the pages send through the window, each with its line in the host's order
// log. The window implements it.
class IAgentOrders {
public:
    // The agent order (1026) of a group or of one client; `parked`: sent from the parked
    // page, told so when its fate is unknown.
    virtual void SendGroupOrder(const CombineOrder& order, bool parked = false) = 0;
    // A single-account order (1004).
    virtual void SendSingleOrder(const OrderInput& order) = 0;
    // The opening order of a reverse operation whose close has filled.
    virtual void SendReverseOpenOrder(const PendingReplaceOrder& record) = 0;

protected:
    ~IAgentOrders() = default;
};
