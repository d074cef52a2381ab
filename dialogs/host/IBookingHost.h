#pragma once

#include "BookingInput.h"
#include "FundPasswordInput.h"

class StringGrid;

// What the bank booking windows use of the main window: the cached bank lines handed
// back to the booking window, or asked for; each booking record completed with its head
// and sent.
class IBookingHost {
public:
    virtual ~IBookingHost() = default;

    // 0 trade link, 1 push link.
    virtual bool IsLinkUp(int link) const = 0;
    // "总在最前" is ticked.
    virtual bool StayOnTop() const = 0;
    // The designed columns of a grid that the main window's grid filler writes by the
    // layout number (1525), so that filler and window share one column list.
    virtual void addGridColumns(StringGrid& grid, int layout) = 0;
    virtual void LoadTransferBanks() = 0;
    virtual void LoadBookingBanks() = 0;
    virtual void QueryBookings(const BookingInput& record) = 0;
    virtual void RegisterBooking(const BookingInput& record) = 0;
    virtual void WithdrawBooking(const BookingInput& record) = 0;
    virtual void CancelBooking(const BookingInput& record) = 0;
    // The synchronous fund-password check 1056 with the record's password, the head
    // (account, station) filled in: 0 when the password is right, -1 without an answer.
    virtual int CheckFundPasswordReply(FundPasswordInput& record) = 0;
};
