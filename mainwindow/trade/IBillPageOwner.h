#pragma once

#include <string>

// The owner of the settlement bill page (trade page 8, "结算单查询"): the bill answer's
// text parts and, at the end of a part, the query of the next one.
class IBillPageOwner {
public:
    virtual ~IBillPageOwner() = default;
    virtual void AppendBillText(const std::string& text) = 0;
    // The next part from the answer's position text.
    virtual void QuerySettlementBill(const std::string& frame) = 0;
};
