#pragma once

struct QueryInput;

// The requests of the settlement bill page on the trade link: the bill asked for part by
// part, and its confirmation.
class IBillQueries {
public:
    virtual ~IBillQueries() = default;
    virtual bool IsLinkUp(int link) const = 0;
    // Clears the record and fills its head (account, password, station).
    virtual void InitQueryInput(QueryInput& input) const = 0;
    virtual int monthBillQueryType() const = 0;
    virtual void sendBillQuery(const QueryInput& input) = 0;
    // Request 1008, synchronous.
    virtual void ConfirmBill() = 0;
};
