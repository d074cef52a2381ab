#pragma once

#include <QString>

class TBizUnpacker;

// What the transfer answers need of the main window beyond the other answer roles: the
// transfer page's bank list and request grid, and the refreshes these answers start.
class ITransferAnswerHost {
public:
    virtual ~ITransferAnswerHost() = default;

    // The transfer page's bank box and the main window's transfer-bank list.
    virtual void clearTransferBanks() = 0;
    // A line "bank_no|bank_account|bank name|".
    virtual void AddTransferBank(const QString& line) = 0;
    // The transfer-request grid of the transfer page (layout 1012).
    virtual void fillTransferRequests(TBizUnpacker& reader) = 0;
    // The entrust hint line: kind -1 error, 0 success, 1 log only.
    virtual void ShowEntrustHint(int kind, const QString& text) = 0;

    virtual void RequeryFund() = 0;
    virtual void QueryFund() = 0;
    // Request 1012 for the transfer-request grid.
    virtual void QueryBankTransfers() = 0;
};
