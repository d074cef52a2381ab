#pragma once

#include <QString>

class TBizUnpacker;

// What the bank and booking answers need of the main window beyond
// IAnswerHost: the transfer page's bank list, the booking window while it exists,
// and the refreshes these answers start.
class IBankAnswerHost {
public:
    virtual ~IBankAnswerHost() = default;

    // The transfer page's bank box and the main window's transfer-bank list.
    virtual void clearTransferBanks() = 0;
    // A line "bank_no|bank_account|bank name|".
    virtual void AddTransferBank(const QString& line) = 0;
    // The same for the futures bank accounts of the booking service.
    virtual void AddBookingBank(const QString& line) = 0;

    // The booking window: created (results are posted to it) and on screen (it
    // takes bank records and grid rows).
    virtual bool bookingWindowExists() const = 0;
    virtual bool bookingWindowShowing() const = 0;
    // List 0 transfer accounts, 1 futures bank accounts.
    virtual void addBookingBankRecord(int list, const QString& bankNo, const QString& bankName,
                                      const QString& account) = 0;
    virtual void fillBookingGrid(TBizUnpacker& reader) = 0;
    // Message 0x721 with the outcome code, when the window exists.
    virtual void postBookingResult(int code) = 0;

    // The transfer-request grid of the transfer page (layout 1012).
    virtual void fillTransferRequests(TBizUnpacker& reader) = 0;
    // The entrust hint line: kind -1 error, 0 success, 1 log only.
    virtual void ShowEntrustHint(int kind, const QString& text) = 0;

    virtual void RequeryFund() = 0;
    virtual void QueryFund() = 0;
    // Request 1012 for the transfer-request grid.
    virtual void QueryBankTransfers() = 0;
};
