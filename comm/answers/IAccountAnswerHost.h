#pragma once

#include <string>

#include <QString>

// What the settlement-bill and combination-contract answers need beyond the other answer
// roles: the bill's text and its next part, the account's folder for the contract list, the
// list's reload and the entrust hint line.
class IAccountAnswerHost {
public:
    virtual ~IAccountAnswerHost() = default;

    virtual void AppendBillText(const std::string& text) = 0;
    // A frame number asks for the next part; "e" ends the bill.
    virtual void QuerySettlementBill(const std::string& frame) = 0;
    virtual QString AccountFolder() const = 0;
    // -1 reloads the own quote list editor when it is showing.
    virtual void QueryArbitContracts(int exchange) = 0;
    virtual void ShowEntrustHint(int kind, const QString& text) = 0;
};
