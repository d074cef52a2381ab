#pragma once

#include "BookingInput.h"
#include "FundPasswordInput.h"

class StringGrid;

// What the booking windows need of the main window.
class IBookingHost {
public:
    virtual ~IBookingHost() = default;

    virtual bool IsLinkUp(int link) const = 0; // 0 trade, 1 push
    // Each completes the record's head and sends 1525, 1051, 1052 or 1053.
    virtual void QueryBookings(const BookingInput& input) = 0;
    virtual void RegisterBooking(const BookingInput& input) = 0;
    virtual void WithdrawBooking(const BookingInput& input) = 0;
    virtual void CancelBooking(const BookingInput& input) = 0;
    // Hand the cached bank lines back (FillBankList) or ask the server for them.
    virtual void LoadTransferBanks() = 0;
    virtual void LoadBookingBanks() = 0;
    // Account and station of the fund-password record.
    virtual void FillFundPasswordHead(FundPasswordInput& input) const = 0;
    // The synchronous check 1056: 0 when the password is right.
    virtual int CheckFundPassword(const FundPasswordInput& input) = 0;
    // The columns of the booking grid, as the main window's grid filler writes them.
    virtual void SetUpBookingGrid(StringGrid& grid) = 0;
    virtual bool StayOnTop() const = 0;
};
