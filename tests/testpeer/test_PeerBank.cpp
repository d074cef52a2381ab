/*
 * Tests the bank side of the peer by handing numbered requests straight to a PeerBank together
 * with the order book that holds the client's funds, with no packing in between. Transfers and
 * drawn bookings must show up in both places, so the tests compare balances before and after and
 * then read the recorded requests back. Reply rows are read by column index, which ties the tests
 * to the order of the reply's fields.
 */
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "PeerBank.h"
#include "PeerData.h"
#include "PeerOrderBook.h"
#include "PeerTradeBook.h"

namespace {

using Fields = std::map<std::string, std::string>;

class PeerBankTest : public ::testing::Test {
protected:
    PeerBankTest()
        : data_(*PeerData::Load(PeerData::DefaultFile())),
          orders_(data_, *PeerTradeBook::Load(PeerTradeBook::DefaultFile())),
          bank_(*PeerBank::load(PeerBank::defaultFile())) {}

    // Asks as account 80001, whose fund password is "222222", on 20240105. An empty result means
    // the bank does not handle the function; that is reported as a failure, and an empty reply is
    // returned so that the test can go on without reading a missing value.
    PeerOrderBook::Reply Ask(int function, const Fields& fields) {
        auto reply = bank_.answer(function, "80001", fields, "222222", "20240105", orders_);
        EXPECT_TRUE(reply.has_value()) << function;
        return reply.value_or(PeerOrderBook::Reply{});
    }

    // Members are constructed in the order they are declared, and orders_ is built from data_, so
    // data_ has to stay first.
    PeerData data_;
    PeerOrderBook orders_;
    PeerBank bank_;
};

} // namespace

// Direction 1 moves money from the bank to the funds and needs the bank password; direction 2
// moves it back and needs the fund password. Each refusal reason appears once: a wrong password or
// too large an amount on either side, and an unknown direction.
TEST_F(PeerBankTest, TransfersMoveMoneyBetweenBankAndFunds) {
    const double fetch = orders_.FetchBalance("80001");
    const double bankBefore = bank_.findBank("80001", "0102")->balance;
    const struct {
        const char* direction;
        const char* amount;
        const char* bankPassword;
        const char* fundPassword;
        const char* errorNo; // empty: accepted
    } cases[] = {
        {"1", "1000.00", "000000", "", "-83"},     {"1", "9999999.00", "888888", "", "-84"},
        {"1", "1000.00", "888888", "", ""},        {"2", "300.00", "", "111111", "-53"},
        {"2", "99999999.00", "", "222222", "-85"}, {"2", "300.00", "", "222222", ""},
        {"3", "1.00", "888888", "222222", "-86"},
    };
    // The cases share one bank and one book, so the balances checked afterwards are the sum of all
    // that was accepted.
    for (const auto& c : cases) {
        const auto reply = Ask(1011, {{"bank_no", "0102"},
                                      {"transfer_direction", c.direction},
                                      {"occur_balance", c.amount},
                                      {"bank_password", c.bankPassword},
                                      {"fund_password", c.fundPassword}});
        EXPECT_EQ(reply.accepted, std::string(c.errorNo).empty()) << c.direction << c.amount;
        EXPECT_EQ(reply.errorNo, c.errorNo);
    }
    // 1000 came in and 300 went back, a net 700, with the bank's balance moving by the same sum
    // the other way. A refused case that moved money would break this. The tolerance is there
    // because balances are doubles.
    EXPECT_NEAR(orders_.FetchBalance("80001"), fetch + 700, 0.001);
    EXPECT_NEAR(bank_.findBank("80001", "0102")->balance, bankBefore - 700, 0.001);
    const auto requests = Ask(1012, {});
    // Of the seven cases only the two accepted ones are on record.
    ASSERT_EQ(requests.rows.size(), 2u);
    EXPECT_EQ(requests.rows[0][2], "银行转存");
    EXPECT_EQ(requests.rows[1][4], "300.00");
    // Column 1 is the row's position; asking again from the first row's position leaves the second
    // row.
    const auto after = Ask(1012, {{"position_str", requests.rows[0][1]}});
    EXPECT_EQ(after.rows.size(), 1u);
}

TEST_F(PeerBankTest, BalanceQueryNeedsTheBankPassword) {
    EXPECT_FALSE(Ask(1013, {{"bank_no", "0103"}, {"bank_password", "1"}}).accepted);
    EXPECT_TRUE(Ask(1013, {{"bank_no", "0103"}, {"bank_password", "666666"}}).accepted);
    const auto requests = Ask(1012, {});
    // The refused query left no record; the accepted one is listed like a transfer, with the
    // balance it found in the amount column.
    ASSERT_EQ(requests.rows.size(), 1u);
    EXPECT_EQ(requests.rows[0][2], "查询银行余额");
    EXPECT_EQ(requests.rows[0][4], "80000.00");
}

// The client fetches a bill by counting vc_frame up from 0. Here the parts 0 and 1 are tables that
// begin with l_customer_id, and part 2 is plain text lines under check_tab_data, so the field
// names tell which kind of part has arrived.
TEST_F(PeerBankTest, LongBillsComeInParts) {
    const auto first =
        Ask(1521, {{"begin_date", "20240104"}, {"end_date", "20240104"}, {"vc_frame", "0"}});
    ASSERT_EQ(first.fields.front(), "l_customer_id");
    EXPECT_EQ(first.rows[0][2], "0");
    const auto second =
        Ask(1521, {{"begin_date", "20240104"}, {"end_date", "20240104"}, {"vc_frame", "1"}});
    EXPECT_EQ(second.fields.front(), "l_customer_id");
    const auto last =
        Ask(1521, {{"begin_date", "20240104"}, {"end_date", "20240104"}, {"vc_frame", "2"}});
    ASSERT_EQ(last.fields, std::vector<std::string>({"check_tab_data"}));
    EXPECT_EQ(last.rows.size(), 2u);
    const auto month =
        Ask(1521, {{"begin_date", "20231201"}, {"end_date", "20231231"}, {"vc_frame", "0"}});
    EXPECT_EQ(month.rows.size(), 5u);
    // A day without a bill is refused and not answered with an empty one.
    EXPECT_FALSE(Ask(1521, {{"begin_date", "20240103"}, {"end_date", "20240103"}}).accepted);

    // A request that names no part (the agent's) reads one answer: the whole bill.
    const auto whole = Ask(
        1521, {{"begin_date", "20240104"}, {"end_date", "20240104"}, {"language_type", "2052"}});
    ASSERT_EQ(whole.fields, std::vector<std::string>({"check_tab_data"}));
    ASSERT_EQ(whole.rows.size(), 18u);
    EXPECT_EQ(whole.rows.front()[0], "                    交易结算单(盯市)");
    EXPECT_EQ(whole.rows.back()[0],
              "----------------------------------------------------------------");
}

// A booking goes through 1051 to make it, 1525 to list it, 1053 to cancel it and 1052 to draw it.
// The new booking is cancelled, while the draw uses 3001, which comes with the loaded data.
TEST_F(PeerBankTest, BookingsAreMadeCancelledAndDrawn) {
    const auto made = Ask(1051, {{"bank_no", "0104"},
                                 {"draw_type", "0"},
                                 {"max_balance", "800"},
                                 {"precont_date", "20240110"},
                                 {"valid_date", "20240209"}});
    ASSERT_TRUE(made.accepted);
    const std::string serial = made.rows[0][0];
    const auto listed = Ask(1525, {{"begin_date", "20240105"}, {"end_date", "20240105"}});
    // One booking of that day was there already; the new one is listed after it.
    ASSERT_EQ(listed.rows.size(), 2u);
    EXPECT_EQ(listed.rows[1][0], serial);
    EXPECT_EQ(listed.rows[1][7], "未审核");
    // The amount must be the booked one, as a number.
    EXPECT_FALSE(
        Ask(1053, {{"serial_no", serial}, {"occur_date", "20240105"}, {"max_balance", "0.00"}})
            .accepted);
    EXPECT_TRUE(
        Ask(1053, {{"serial_no", serial}, {"occur_date", "20240105"}, {"max_balance", "800.00"}})
            .accepted);
    // The same request as the one just accepted: a booking can be cancelled once.
    EXPECT_FALSE(
        Ask(1053, {{"serial_no", serial}, {"occur_date", "20240105"}, {"max_balance", "800.00"}})
            .accepted);

    const double fetch = orders_.FetchBalance("80001");
    EXPECT_FALSE(
        Ask(1052, {{"serial_no", "3001"}, {"fund_password", "1"}, {"occur_balance", "-500"}})
            .accepted);
    // The password is right this time, so it is the amount that is refused. Amounts to draw are
    // sent as negative numbers.
    EXPECT_FALSE(
        Ask(1052,
            {{"serial_no", "3001"}, {"fund_password", "222222"}, {"occur_balance", "-20000.01"}})
            .accepted);
    EXPECT_TRUE(
        Ask(1052,
            {{"serial_no", "3001"}, {"fund_password", "222222"}, {"occur_balance", "-500.000"}})
            .accepted);
    // Measured after both refusals, so it also shows that they took nothing.
    EXPECT_NEAR(orders_.FetchBalance("80001"), fetch - 500, 0.001);
    EXPECT_EQ(bank_.findBooking("80001", 3001)->treatStatus, "2");
}
