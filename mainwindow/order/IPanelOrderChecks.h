#pragma once

#include <vector>

#include <QString>

#include "TradingCodeEntry.h"

struct ContractQuoteRecord;

// What the order panel asks of the order road before an order: the link, the bill, the
// account's trading codes and the checks of a contract and of the lots.
class IPanelOrderChecks {
public:
    virtual ~IPanelOrderChecks() = default;

    virtual bool IsTradeLinkUp() const = 0;
    // The bill-confirmation flag is "1" and the client lacks the right "-".
    virtual bool BillUnconfirmed() const = 0;
    virtual bool OpenWithoutBillRight() const = 0;
    virtual std::vector<TradingCodeEntry> TradingCodes() const = 0;
    // Contract check 1002: asynchronous, and synchronous into the 122-byte record
    // (false on a time-out, an error answer or a link that is down).
    virtual void QueryContractInfo(const QString& code) = 0;
    virtual bool CheckContractText(const QString& code, ContractQuoteRecord& record) = 0;
    // Price check 1003.
    virtual void QueryEnableAmount(const QString& code, const QString& bs, const QString& kp,
                                   const QString& price, const QString& hedge) = 0;
    // Account information 1500, for an empty trading-code list.
    virtual void QueryTradeAccountInfo() = 0;
};
