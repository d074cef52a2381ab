/*
 * Plays the bank behind a futures account: it loads banks, bookings and bills from text records,
 * then answers one request at a time from those lists and changes them in place. A request enters
 * through answer, which picks the method by function number. Money moves between a bank's balance
 * here and the fund account in the order book passed in. Steps that can be refused come before
 * changes to the bank side, so a refusal leaves the lists as they were. Transfer requests and new
 * bookings draw their numbers from one shared counter.
 */
#include "PeerBank.h"

#include <charconv>
#include <cstdio>

#include "PeerData.h"
#include "ServerFunctions.h"

namespace {

using Reply = PeerOrderBook::Reply;
using Fields = std::map<std::string, std::string>;

// The whole text has to be a number: "12.5" reads as 12.5, while "", " 12" and "12.5x" give
// nothing. Callers can therefore tell a bad amount from a zero one.
std::optional<double> Number(const std::string& text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Bad text and a real 0 look the same to the caller, so use it where 0 is a harmless default. "12"
// gives 12; "", "12x" and "12.0" give 0.
long long PeerBankWhole(const std::string& text) {
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

// Two fixed decimals are more than display: cancelBooking compares amounts as this text, so "500"
// and "500.0" sent by a client both become "500.00".
std::string Money(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

const char* DrawTypeName(const std::string& code) {
    if (code == "0") {
        return "手工转账";
    }
    if (code == "3") {
        return "银期转账";
    }
    return code == "4" ? "电子入金" : "未知";
}

const char* TreatStatusName(const std::string& code) {
    static const char* const names[] = {"未审核", "已审核", "已取款", "已作废"};
    const long long index = PeerBankWhole(code);
    // The length test is needed because PeerBankWhole reads an empty code as 0, which would
    // otherwise come out as the first name. It also keeps longer codes such as "01" from matching.
    return code.size() == 1 && index >= 0 && index < 4 ? names[index] : "未知";
}

// Fields of each record kind, the kind included.
int WidthOf(const std::string& kind) {
    if (kind == "bank") {
        return 7;
    }
    if (kind == "bookbank") {
        return 5;
    }
    if (kind == "booking") {
        return 12;
    }
    // No record can have -1 fields, so an unknown kind fails the width test in load without a test
    // of its own.
    return kind == "bill" ? 5 : -1;
}

} // namespace

QString PeerBank::defaultFile() {
    return QStringLiteral(VELONTRA_PEER_DATA "/bank.txt");
}

std::optional<PeerBank> PeerBank::load(const QString& fileName) {
    PeerBank bank;
    const bool read = ReadPeerRecords(fileName, [&](const std::vector<std::string>& f) {
        // Checking the width first makes the fixed indexes below valid, up to f[11] for a booking.
        if (WidthOf(f[0]) != static_cast<int>(f.size())) {
            return false;
        }
        if (f[0] == "bank") {
            const std::optional<double> balance = Number(f[6]);
            if (!balance) {
                return false;
            }
            bank.banks.push_back({f[1], f[2], f[3], f[4], f[5], *balance});
        } else if (f[0] == "bookbank") {
            bank.bookingBanks.push_back({f[1], f[2], f[3], f[4]});
        } else if (f[0] == "booking") {
            // The amount stays as the file's text. cancelBooking compares it with two-decimal
            // text, so the file has to say 500.00 rather than 500 for the booking to be
            // cancellable.
            bank.bookings.push_back({f[1], static_cast<int>(PeerBankWhole(f[2])), f[3], f[4], f[5],
                                     f[6], f[7], f[8], f[9], f[10], f[11]});
        } else {
            // Just the kind "bill" can get here, since WidthOf has already turned down unknown
            // kinds.
            bank.bills.push_back({f[1], static_cast<int>(PeerBankWhole(f[2])), f[3], f[4]});
        }
        return true;
    });
    // A failed read drops the partly filled bank, so the caller gets a complete one or nothing.
    if (!read) {
        return std::nullopt;
    }
    return bank;
}

// The pointer leads into the vector and stays good until banks grows or is reassigned. Recording a
// transfer request in the meantime is fine, since that grows another vector.
PeerBank::Bank* PeerBank::findBank(const std::string& fundAccount, const std::string& bankNo) {
    for (Bank& bank : banks) {
        if (bank.fundAccount == fundAccount && bank.bankNo == bankNo) {
            return &bank;
        }
    }
    return nullptr;
}

// The account is part of the key, so a client that sends another account's serial number finds
// nothing. Don't keep the pointer across registerBooking, which may move the bookings.
PeerBank::Booking* PeerBank::findBooking(const std::string& fundAccount, int serialNo) {
    for (Booking& booking : bookings) {
        if (booking.fundAccount == fundAccount && booking.serialNo == serialNo) {
            return &booking;
        }
    }
    return nullptr;
}

std::optional<Reply> PeerBank::answer(int function, const std::string& account,
                                      const Fields& fields, const std::string& fundPassword,
                                      const std::string& tradingDate, PeerOrderBook& orders) {
    switch (function) {
    case ServerFunction::GetTransferAccounts: {
        Reply reply = Reply::table({"bank_no", "bank_account", "bank_name"}, {});
        for (const Bank& bank : banks) {
            if (bank.fundAccount == account) {
                reply.rows.push_back({bank.bankNo, bank.bankAccount, bank.bankName});
            }
        }
        return reply;
    }
    case ServerFunction::QueryBankAccounts: {
        Reply reply = Reply::table({"bank_no", "bank_account", "bank_name"}, {});
        for (const BookingBank& bank : bookingBanks) {
            if (bank.fundAccount == account) {
                reply.rows.push_back({bank.bankNo, bank.bankAccount, bank.bankName});
            }
        }
        return reply;
    }
    case ServerFunction::Transfer:
        return transfer(account, fields, fundPassword, orders);
    case ServerFunction::BankBalance:
        return bankBalance(account, fields);
    case ServerFunction::QueryTransferRequests: {
        Reply reply = Reply::table({"entrust_time", "entrust_no", "trans_name", "entrust_name",
                                    "occur_balance", "cancel_info", "bank_name", "position_str"},
                                   {});
        const std::string after = PeerField(fields, "position_str");
        // An empty position starts the list at once. Otherwise rows are held back until the named
        // request has gone by: with 5001, 5002 and 5003 on the account, position 5001 returns 5002
        // and 5003. A position that isn't among the account's requests returns no rows.
        bool started = after.empty();
        for (const TransferRequest& t : transfers) {
            if (t.fundAccount != account) {
                continue;
            }
            if (started) {
                reply.rows.push_back({t.time, t.entrustNo, t.transName, t.status, t.amount,
                                      t.remark, t.bankName, t.entrustNo});
            }
            // Set after the push, so the request named by the position is not sent again.
            started = started || t.entrustNo == after;
        }
        return reply;
    }
    case ServerFunction::QueryBill:
        return bill(account, fields);
    case ServerFunction::QueryBookings:
        return listBookings(account, fields);
    case ServerFunction::RegisterBooking:
        return registerBooking(account, fields, tradingDate);
    case ServerFunction::WithdrawBooking:
        return withdrawBooking(account, fields, fundPassword, tradingDate, orders);
    case ServerFunction::CancelBooking:
        return cancelBooking(account, fields);
    default:
        // Nothing, unlike a refusal, tells the caller that the function number doesn't belong to
        // the bank side.
        return std::nullopt;
    }
}

// Adds a finished request with a fixed time and success status, so call it once the action has
// gone through. Callers read the new number straight back from transfers.back(), so nothing may be
// added in between.
void PeerBank::recordRequest(const std::string& account, const std::string& name,
                             const std::string& amount, const std::string& bankName) {
    transfers.push_back(
        {account, std::to_string(nextSerial_++), "093000", name, "成功", amount, "", bankName});
}

// Direction "1" takes money from the bank into the fund account and asks for the bank password;
// "2" goes the other way and asks for the fund password. The amount is positive in both, and the
// sign passed to MoveMoney comes from the direction.
Reply PeerBank::transfer(const std::string& account, const Fields& fields,
                         const std::string& fundPassword, PeerOrderBook& orders) {
    Bank* bank = findBank(account, PeerField(fields, "bank_no"));
    if (!bank) {
        return Reply::refusal("-81", "银行帐户不存在");
    }
    const std::optional<double> amount = Number(PeerField(fields, "occur_balance"));
    if (!amount || *amount <= 0) {
        return Reply::refusal("-82", "转帐金额错误");
    }
    const std::string direction = PeerField(fields, "transfer_direction");
    if (direction == "1") {
        if (PeerField(fields, "bank_password") != bank->bankPassword) {
            return Reply::refusal("-83", "银行密码错误");
        }
        if (bank->balance < *amount) {
            return Reply::refusal("-84", "银行余额不足");
        }
        bank->balance -= *amount;
        orders.MoveMoney(account, *amount, "银行转存");
        recordRequest(account, "银行转存", Money(*amount), bank->bankName);
    } else if (direction == "2") {
        if (PeerField(fields, "fund_password") != fundPassword) {
            return Reply::refusal("-53", "资金密码错误");
        }
        // The order book decides whether the money can be taken out, so it goes first. Crediting
        // the bank before it would create money on a refusal.
        if (!orders.MoveMoney(account, -*amount, "银行转取")) {
            return Reply::refusal("-85", "可取资金不足");
        }
        bank->balance += *amount;
        recordRequest(account, "银行转取", Money(*amount), bank->bankName);
    } else {
        return Reply::refusal("-86", "转帐方向错误");
    }
    // Both branches that get this far have just recorded a request, so back() is theirs and the
    // list is not empty.
    return Reply::table({"entrust_no"}, {{transfers.back().entrustNo}});
}

Reply PeerBank::bankBalance(const std::string& account, const Fields& fields) {
    Bank* bank = findBank(account, PeerField(fields, "bank_no"));
    if (!bank) {
        return Reply::refusal("-81", "银行帐户不存在");
    }
    if (PeerField(fields, "bank_password") != bank->bankPassword) {
        return Reply::refusal("-83", "银行密码错误");
    }
    // The answer carries just a request number. The balance is stored as that request's amount,
    // and the client reads it with the transfer request query.
    recordRequest(account, "查询银行余额", Money(bank->balance), bank->bankName);
    return Reply::table({"entrust_no"}, {{transfers.back().entrustNo}});
}

// A daily bill asks for one day, a monthly one from the first to the last day of
// its month; a bill longer than one part comes in numbered parts from part 0 to a
// caller that asks for parts, whole in one answer to one that does not.
Reply PeerBank::bill(const std::string& account, const Fields& fields) const {
    const std::string begin = PeerField(fields, "begin_date");
    // Two different dates mean a monthly bill, whose records are keyed by YYYYMM, so the first six
    // characters of the begin date are the key. Equal dates keep the full YYYYMMDD.
    const bool monthly = begin != PeerField(fields, "end_date");
    const std::string date = monthly ? begin.substr(0, 6) : begin;
    std::vector<std::string> lines;
    for (const BillLine& line : bills) {
        if (line.fundAccount == account && line.period == (monthly ? 1 : 0) && line.date == date) {
            lines.push_back(line.text);
        }
    }
    if (lines.empty()) {
        return Reply::refusal("-71", "没有找到结算单");
    }
    // The presence of the field matters, not its value: an empty vc_frame still asks for parts and
    // reads as part 0.
    const bool framed = fields.count("vc_frame") > 0;
    const std::size_t frame =
        static_cast<std::size_t>(PeerBankWhole(PeerField(fields, "vc_frame")));
    const std::size_t first = framed ? frame * FrameLines : 0;
    // True while more lines follow this part. With 20 lines and 8 to a part, parts 0 and 1 start
    // at 0 and 8 and are numbered; part 2 starts at 16, and 24 < 20 fails, so it falls through to
    // the plain answer below.
    if (framed && first + FrameLines < lines.size()) {
        std::string text;
        for (std::size_t i = first; i < first + FrameLines; ++i) {
            text += lines[i] + "\r\n";
        }
        return Reply::table({"l_customer_id", "check_tab_data", "vc_frame"},
                            {{account, text, std::to_string(frame)}});
    }
    // Serves the whole bill and also the last part. It has one row per line and no vc_frame,
    // unlike the numbered parts, which join their lines into one text.
    Reply reply = Reply::table({"check_tab_data"}, {});
    for (std::size_t i = first; i < lines.size(); ++i) {
        reply.rows.push_back({lines[i]});
    }
    return reply;
}

Reply PeerBank::listBookings(const std::string& account, const Fields& fields) const {
    const long long begin = PeerBankWhole(PeerField(fields, "begin_date"));
    const long long end = PeerBankWhole(PeerField(fields, "end_date"));
    Reply reply = Reply::table({"serial_no", "curr_date", "draw_type_name", "max_balance",
                                "precont_date", "execute_date", "valid_date", "treat_status_name",
                                "remark", "treat_status", "draw_type", "bank_no", "position_str"},
                               {});
    for (const Booking& b : bookings) {
        const long long date = PeerBankWhole(b.currDate);
        // Both ends count. Dates compare as YYYYMMDD numbers, so a missing begin date, read as 0,
        // sets no lower limit, while a missing end date shuts out every booking with a date above
        // 0.
        if (b.fundAccount == account && date >= begin && date <= end) {
            reply.rows.push_back({std::to_string(b.serialNo), b.currDate, DrawTypeName(b.drawType),
                                  b.maxBalance, b.precontDate, b.executeDate, b.validDate,
                                  TreatStatusName(b.treatStatus), b.remark, b.treatStatus,
                                  b.drawType, b.bankNo, std::to_string(b.serialNo)});
        }
    }
    return reply;
}

Reply PeerBank::registerBooking(const std::string& account, const Fields& fields,
                                const std::string& tradingDate) {
    const std::optional<double> amount = Number(PeerField(fields, "max_balance"));
    if (!amount || *amount <= 0) {
        return Reply::refusal("-91", "预约金额错误");
    }
    // Taken after the amount check, so a refused request uses up no number.
    const int serial = nextSerial_++;
    // Registering moves no money. The booking starts with status "0", and withdrawBooking wants
    // "1", so it can't be drawn on straight away.
    bookings.push_back({account, serial, tradingDate, PeerField(fields, "draw_type"),
                        Money(*amount), PeerField(fields, "precont_date"), "",
                        PeerField(fields, "valid_date"), "0", PeerField(fields, "remark"),
                        PeerField(fields, "bank_no")});
    return Reply::table({"serial_no"}, {{std::to_string(serial)}});
}

Reply PeerBank::withdrawBooking(const std::string& account, const Fields& fields,
                                const std::string& fundPassword, const std::string& tradingDate,
                                PeerOrderBook& orders) {
    Booking* booking =
        findBooking(account, static_cast<int>(PeerBankWhole(PeerField(fields, "serial_no"))));
    if (!booking || booking->treatStatus != "1") {
        return Reply::refusal("-93", "该预约不能取款");
    }
    if (PeerField(fields, "fund_password") != fundPassword) {
        return Reply::refusal("-53", "资金密码错误");
    }
    const std::optional<double> occur = Number(PeerField(fields, "occur_balance"));
    // The client sends a withdrawal as a negative number: "-500" becomes 500. A positive or
    // unreadable value ends up at or below zero and is refused next.
    const double amount = occur ? -*occur : 0;
    // Half a cent of slack absorbs floating-point error against the two-decimal limit: for 500.00,
    // an amount of 500.00 passes and 500.01 does not.
    if (amount <= 0 || amount > Number(booking->maxBalance).value_or(0) + 0.005) {
        return Reply::refusal("-92", "取款金额超过预约金额");
    }
    // A refusal here leaves the booking at status "1", so the client can try again.
    if (!orders.MoveMoney(account, -amount, "预约取款")) {
        return Reply::refusal("-85", "可取资金不足");
    }
    // The booking's bank may be absent from the transfer banks, which are a separate list and the
    // one that holds balances. Then there is no balance to credit, and the withdrawal still
    // completes.
    if (Bank* bank = findBank(account, booking->bankNo)) {
        bank->balance += amount;
    }
    // One withdrawal closes the booking even when it takes less than the limit: drawing 200 of 500
    // leaves nothing to draw later.
    booking->treatStatus = "2";
    booking->executeDate = tradingDate;
    return Reply::table({"serial_no"}, {{std::to_string(booking->serialNo)}});
}

Reply PeerBank::cancelBooking(const std::string& account, const Fields& fields) {
    Booking* booking =
        findBooking(account, static_cast<int>(PeerBankWhole(PeerField(fields, "serial_no"))));
    // The client has to repeat the booking's own date, and the status must still be "0" or "1"; a
    // withdrawn or already cancelled booking is refused.
    if (!booking || booking->currDate != PeerField(fields, "occur_date") ||
        (booking->treatStatus != "0" && booking->treatStatus != "1")) {
        return Reply::refusal("-94", "该预约不能作废");
    }
    const std::optional<double> amount = Number(PeerField(fields, "max_balance"));
    if (!amount || Money(*amount) != booking->maxBalance) {
        return Reply::refusal("-95", "预约金额不符");
    }
    // The record stays in the list with its new status, so listBookings still shows it. No money
    // was moved at registration, so none goes back.
    booking->treatStatus = "3";
    return Reply::table({"serial_no"}, {{std::to_string(booking->serialNo)}});
}
