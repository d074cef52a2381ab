#pragma once

#include "BookingInput.h"
#include "FundPasswordInput.h"

// What the bank booking windows send: each booking record completed with its head and
// sent, and the fund-password check of a draw.
class IBookingRequests {
public:
    virtual ~IBookingRequests() = default;

    virtual void QueryBookings(const BookingInput& record) = 0;
    virtual void RegisterBooking(const BookingInput& record) = 0;
    virtual void WithdrawBooking(const BookingInput& record) = 0;
    virtual void CancelBooking(const BookingInput& record) = 0;
    // The synchronous fund-password check 1056 with the record's password, the head
    // (account, station) filled in: 0 when the password is right, -1 without an answer.
    virtual int CheckFundPasswordReply(FundPasswordInput& record) = 0;
};
