#pragma once

struct QueryInput;

// The trade link as the trade pages' queries see it.
class ITradeQueryLink {
public:
    virtual ~ITradeQueryLink() = default;
    virtual bool TradeLinkUp() const = 0;
    // Clears the record and fills its head (account, password, station).
    virtual void InitQueryInput(QueryInput& input) const = 0;
    // The record as the query of the function number (fund flow, positions, orders,
    // deals, funds); nothing without a trade link.
    virtual void SendQuery(int function, const QueryInput& input) = 0;
};
