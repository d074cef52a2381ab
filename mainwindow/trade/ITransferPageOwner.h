#pragma once

class TBizUnpacker;

// The owner of the bank-transfer page (trade page 7, "F9银期转账"): the pages refresh it
// and page through its transfer list; its shortcut needs the client's right.
class ITransferPageOwner {
public:
    virtual ~ITransferPageOwner() = default;
    // The client has the bank-transfer right (F9).
    virtual bool BankTransferRight() const = 0;
    // The page's own refresh.
    virtual void RefreshBankPage() = 0;
    // The keys into the page's first field: the fund password while it is to be checked.
    virtual void FocusBankPage() = 0;
    // The next page of its transfer requests (1012 from the grid's position text).
    virtual void QueryBankTransfers() = 0;
    // A successful fund answer, the reader on its first row: the withdrawable money.
    virtual void FundAnswerArrived(TBizUnpacker& reader) = 0;
};
