#pragma once

#include <QString>

class TBizUnpacker;

// What the booking answers need of the main window beyond the other answer roles: the
// booking window while it exists and the futures bank accounts of the booking service.
class IBookingAnswerHost {
public:
    virtual ~IBookingAnswerHost() = default;

    // A line "bank_no|bank_account|bank name|" of the futures bank accounts.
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
};
