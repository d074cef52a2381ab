#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <QString>

#include "PeerOrderBook.h"

// The simulated broker's bank side, read from testpeer/data/bank.txt: each account's
// transfer banks with their balances and passwords, the futures bank accounts of the
// booking service, the bookings, the transfer requests of the day and the
// settlement bills. Transfers move money through the order book, so the fund
// answers show them. Callers serialise access (the peer's state lock).
class PeerBank {
public:
    struct Bank {
        std::string fundAccount, bankNo, bankName, bankAccount, bankPassword;
        double balance = 0;
    };
    struct BookingBank {
        std::string fundAccount, bankNo, bankName, bankAccount;
    };
    struct Booking {
        std::string fundAccount;
        int serialNo = 0;
        std::string currDate, drawType, maxBalance, precontDate, executeDate, validDate,
            treatStatus, remark, bankNo;
    };
    struct TransferRequest {
        std::string fundAccount, entrustNo, time, transName, status, amount, remark, bankName;
    };
    struct BillLine {
        std::string fundAccount;
        int period = 0;   // 0 daily, 1 monthly
        std::string date; // YYYYMMDD, or YYYYMM for a monthly bill
        std::string text;
    };

    // Lines of a bill per answer part: longer bills come in numbered parts to a request
    // that names its part (vc_frame); one without gets the whole bill at once.
    static constexpr std::size_t FrameLines = 8;

    static std::optional<PeerBank> load(const QString& fileName);
    static QString defaultFile();

    // Nothing for a function the bank side does not answer. `tradingDate` stamps
    // new bookings and transfers.
    std::optional<PeerOrderBook::Reply> answer(int function, const std::string& fundAccount,
                                               const std::map<std::string, std::string>& fields,
                                               const std::string& fundPassword,
                                               const std::string& tradingDate,
                                               PeerOrderBook& orders);

    std::vector<Bank> banks;
    std::vector<BookingBank> bookingBanks;
    std::vector<Booking> bookings;
    std::vector<TransferRequest> transfers;
    std::vector<BillLine> bills;

    Bank* findBank(const std::string& fundAccount, const std::string& bankNo);
    Booking* findBooking(const std::string& fundAccount, int serialNo);

private:
    PeerOrderBook::Reply transfer(const std::string& account,
                                  const std::map<std::string, std::string>& fields,
                                  const std::string& fundPassword, PeerOrderBook& orders);
    PeerOrderBook::Reply bankBalance(const std::string& account,
                                     const std::map<std::string, std::string>& fields);
    PeerOrderBook::Reply bill(const std::string& account,
                              const std::map<std::string, std::string>& fields) const;
    PeerOrderBook::Reply listBookings(const std::string& account,
                                      const std::map<std::string, std::string>& fields) const;
    PeerOrderBook::Reply registerBooking(const std::string& account,
                                         const std::map<std::string, std::string>& fields,
                                         const std::string& tradingDate);
    PeerOrderBook::Reply withdrawBooking(const std::string& account,
                                         const std::map<std::string, std::string>& fields,
                                         const std::string& fundPassword,
                                         const std::string& tradingDate, PeerOrderBook& orders);
    PeerOrderBook::Reply cancelBooking(const std::string& account,
                                       const std::map<std::string, std::string>& fields);
    void recordRequest(const std::string& account, const std::string& name,
                       const std::string& amount, const std::string& bankName);

    int nextSerial_ = 5001;
};
