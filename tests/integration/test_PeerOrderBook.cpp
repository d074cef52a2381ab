/*
 * Checks the test peer's own order book and price model, so that the client tests can rely on its
 * answers. Requests go straight into TestPeer::AnswerFor without a connection; the answer carries
 * a packed body with the query rows or the error, and a list of return events for orders and
 * fills. Tests set positions and market prices by hand, so fill prices, margins and profits can be
 * worked out in advance. The loaded records already hold orders 1001 to 1003 and their deals,
 * which is why many counts are taken before and after. The last test runs PeerMarket alone, where
 * the seed decides the walk.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BizPacket.h"
#include "PeerCheckField.h"
#include "PeerMarket.h"
#include "PeerPushRecords.h"
#include "TestPeer.h"

namespace {

// Builds a request the peer accepts as coming from account 80001. Account, password and check
// field are set after the caller's fields are moved in, so they replace entries of the same name.
TestPeer::Request Order(int functionNo, std::map<std::string, std::string> fields) {
    TestPeer::Request request;
    request.functionNo = functionNo;
    request.fields = std::move(fields);
    request.fields["fund_account"] = "80001";
    request.fields["password"] = "111111";
    request.fields["check_field"] = peerCheckField("20240105");
    return request;
}

// Reads the row the unpacker stands on after opening, the first one. A missing field gives an
// empty string, so an empty error_no is how the tests recognise an accepted order.
std::string FieldOf(const TestPeer::Answer& answer, const char* name) {
    auto reader = CreateBizUnpacker(answer.body.data(), answer.body.size());
    reader->Open(answer.body.data(), answer.body.size());
    TBizField* field = reader->GetField(std::string_view(name));
    return field ? field->AsString() : std::string();
}

// The fill returns of an answer: price and lots of each.
std::vector<std::pair<double, long long>> FillsOf(const TestPeer::Answer& answer) {
    // Returns without the fill mark only report an order's state and are skipped. The fills keep
    // the order of the events; an empty result means that nothing traded on this request.
    std::vector<std::pair<double, long long>> fills;
    for (const PeerOrderBook::ReturnEvent& event : answer.returns)
        if (event.fill)
            fills.emplace_back(event.fillPrice, event.fillLots);
    return fills;
}

// GoogleTest builds a new fixture for each test, so positions, prices and order numbers start
// again from the records every time.
class PeerOrderBookTest : public ::testing::Test {
protected:
    PeerOrderBookTest() : peer(*PeerData::Load(PeerData::DefaultFile())) {}
    // Sends a plain order. In bs "1" buys and "2" sells; in kp "1" opens, "2" closes and "4"
    // closes today's lots. Values are text because the request's fields are; a price of "0" means
    // at the market.
    TestPeer::Answer Place(const char* code, const char* bs, const char* kp, const char* price,
                           const char* lots) {
        return peer.AnswerFor(Order(1004, {{"contract_code", code},
                                           {"entrust_bs", bs},
                                           {"futures_direction", kp},
                                           {"futu_entrust_price", price},
                                           {"entrust_amount", lots}}));
    }
    // An order of the general entrust window (1055) of the entrust property.
    TestPeer::Answer PlaceGeneral(const char* property, const char* bs, const char* kp,
                                  const char* price, const char* trigger, const char* lots) {
        // The property picks the kind of order: "1" at the market, "2" stop and "3" take-profit at
        // the market, "4" stop and "5" take-profit with a limit price. The trigger goes into
        // spring_price; the empty second code makes it a single contract.
        return peer.AnswerFor(Order(1055, {{"contract_code", "m2501"},
                                           {"second_code", ""},
                                           {"entrust_bs", bs},
                                           {"futures_direction", kp},
                                           {"futu_entrust_price", price},
                                           {"spring_price", trigger},
                                           {"entrust_amount", lots},
                                           {"hedge_type", "0"},
                                           {"futu_entrust_prop", property}}));
    }
    // Returns a copy of the order as it is now, so it has to be called again after a price move or
    // a cancel. The answer must be an accepted one, since std::stoi throws on an empty number.
    // Status codes seen in these tests: '2' resting, '7' partly filled, '8' filled, '5' partly
    // cancelled, '6' cancelled.
    PeerOrderBook::Entrust Booked(const TestPeer::Answer& answer) {
        const int number = std::stoi(FieldOf(answer, "entrust_no"));
        for (const auto& entrust : peer.Orders().Entrusts("80001"))
            if (entrust.entrustNo == number)
                return entrust;
        ADD_FAILURE() << "no order " << number;
        return {};
    }
    // The deals' prices in the deal query, as the trader sees them.
    std::vector<std::string> DealPrices() {
        // Asks without a direction, which lists the oldest deal first; callers take back() for the
        // newest.
        const TestPeer::Answer deals = peer.AnswerFor(Order(1506, {}));
        auto reader = CreateBizUnpacker(deals.body.data(), deals.body.size());
        reader->Open(deals.body.data(), deals.body.size());
        std::vector<std::string> prices;
        for (; !reader->Eof(); reader->Next())
            prices.push_back(reader->GetField(std::string_view("futu_business_price"))->AsString());
        return prices;
    }
    TestPeer peer;
};

TEST_F(PeerOrderBookTest, ContractCheckGivesLimitsStepAndPositions) {
    // The first three numbers are long lots, short lots and today's part of the long lots. They
    // return below as buy_amount 10 and real_buy_amount 3.
    peer.Orders().SetPosition("80001", "cu2501", {10, 2, 3, 0});
    const TestPeer::Answer answer = peer.AnswerFor(Order(1002, {{"contract_code", "cu2501"}}));
    ASSERT_EQ(answer.returnCode, 0);
    EXPECT_EQ(FieldOf(answer, "futu_exch_type"), "F3");
    EXPECT_EQ(FieldOf(answer, "uplimited_price"), "80000");
    EXPECT_EQ(FieldOf(answer, "futu_price_step"), "10");
    EXPECT_EQ(FieldOf(answer, "buy_amount"), "10");
    EXPECT_EQ(FieldOf(answer, "real_buy_amount"), "3");
    EXPECT_EQ(peer.AnswerFor(Order(1002, {{"contract_code", "xx99"}})).returnCode,
              TestPeer::BusinessRefusal);
}

TEST_F(PeerOrderBookTest, OrdersAreAcceptedOrRefusedWithTheCountersReasons) {
    peer.Orders().SetPosition("80001", "m2501", {3, 0, 1, 0});
    // One order and the error number expected for it; the account's position is shared by the
    // whole table.
    struct Case {
        const char* code;
        const char* bs;
        const char* kp;
        const char* price;
        const char* lots;
        const char* errorNo; // "" accepted
    };
    // The rows run in order on one book. For m2501 the day's limits are 2900 and 3300, so 3300.010
    // and 2899.000 fall just outside. The close of 3 takes up the three long lots; the closes of 4
    // and of 2 of today's would be too many even on the untouched position of 3 with 1 of today.
    const Case cases[] = {
        {"m2501", "1", "1", "3000.000", "2", ""},
        {"zz01", "1", "1", "3000.000", "2", "-301"},
        {"m2501", "1", "1", "3300.010", "2", "-303"},
        {"m2501", "1", "1", "2899.000", "2", "-303"},
        {"m2501", "1", "1", "3000.000", "0", "-302"},
        {"m2501", "1", "1", "3000.000", "100000", "-304"},
        {"m2501", "2", "2", "3000.000", "3", ""},
        {"m2501", "2", "2", "3000.000", "4", "-305"},
        {"m2501", "2", "4", "3000.000", "2", "-305"},
    };
    const std::size_t before = peer.Orders().Entrusts("80001").size();
    for (const Case& c : cases) {
        const TestPeer::Answer answer = Place(c.code, c.bs, c.kp, c.price, c.lots);
        // An empty error number marks a row that must be accepted and must get an order number.
        if (*c.errorNo == '\0') {
            EXPECT_EQ(answer.returnCode, 0) << c.code << c.price << c.lots;
            EXPECT_FALSE(FieldOf(answer, "entrust_no").empty());
        } else {
            EXPECT_EQ(answer.returnCode, TestPeer::BusinessRefusal) << c.code << c.price << c.lots;
            EXPECT_EQ(FieldOf(answer, "error_no"), c.errorNo) << c.code << c.price << c.lots;
        }
    }
    // Only the two accepted rows, the open of 2 and the close of 3, were booked; a refused order
    // leaves no trace in the book.
    EXPECT_EQ(peer.Orders().Entrusts("80001").size(), before + 2);
}

TEST_F(PeerOrderBookTest, CancelOnceThenRefused) {
    const TestPeer::Answer placed = Place("m2501", "1", "1", "3000.000", "1");
    // The number is kept because the same cancel is sent twice: the first ends the order, the
    // second finds it already cancelled. The number -1 belongs to no order.
    const std::string no = FieldOf(placed, "entrust_no");
    EXPECT_EQ(peer.AnswerFor(Order(1005, {{"entrust_no", no}})).returnCode, 0);
    EXPECT_EQ(peer.AnswerFor(Order(1005, {{"entrust_no", no}})).returnCode,
              TestPeer::BusinessRefusal);
    EXPECT_EQ(peer.AnswerFor(Order(1005, {{"entrust_no", "-1"}})).returnCode,
              TestPeer::BusinessRefusal);
    EXPECT_EQ(Booked(placed).status, '6');
}

// The day's records bring an open order (1002, a sell of cu2501 at 77000): it stands in
// the book like any other, freezing its margin until it is cancelled.
TEST_F(PeerOrderBookTest, TheRecordsOpenOrderCanBeCancelledAndItsMarginIsFreed) {
    // 77000 x 5 a lot x 1 lot x 8 % = 30800, the margin of the records' resting order.
    const double frozen = std::stod(FieldOf(peer.AnswerFor(Order(1508, {})), "real_hold_balanceA"));
    EXPECT_DOUBLE_EQ(frozen, 77000 * 5 * 1 * 0.08);
    // Read before the cancel, so that the check below can show the whole 30800 moving from the
    // frozen to the available money.
    const double enable = std::stod(FieldOf(peer.AnswerFor(Order(1508, {})), "enable_balance"));
    const TestPeer::Answer cancelled = peer.AnswerFor(Order(1005, {{"entrust_no", "1002"}}));
    ASSERT_EQ(cancelled.returnCode, 0);
    ASSERT_EQ(cancelled.returns.size(), 1u);
    EXPECT_EQ(cancelled.returns[0].entrust.status, '6');
    EXPECT_EQ(cancelled.returns[0].entrust.withdrawn, 1);
    const TestPeer::Answer fund = peer.AnswerFor(Order(1508, {}));
    EXPECT_EQ(FieldOf(fund, "real_hold_balanceA"), "0");
    EXPECT_DOUBLE_EQ(std::stod(FieldOf(fund, "enable_balance")), enable + frozen);
    // The status filter names the codes '0' to '9' with C and D, so the order is still listed
    // after it changed to '6'.
    const TestPeer::Answer listed = peer.AnswerFor(
        Order(1504, {{"contract_code", "cu2501"}, {"en_entrust_status", "0123456789CD"}}));
    EXPECT_EQ(FieldOf(listed, "entrust_no"), "1002");
    EXPECT_EQ(FieldOf(listed, "status_name"), "已撤");
    // A filled order of the records is done: its cancel is refused as such.
    EXPECT_EQ(FieldOf(peer.AnswerFor(Order(1005, {{"entrust_no", "1001"}})), "error_no"), "-306");
}

TEST_F(PeerOrderBookTest, PartFillsLeaveAnOrderPartlyFilledAndItsCancelPartlyCancelled) {
    // Caps what a price move may fill at 2 lots, which makes part fills repeatable.
    peer.Orders().SetFillLimit("m2501", 2);
    ASSERT_TRUE(peer.SetMarketPrice("m2501", 3100));
    // The market at 3100 is above the limit of 3050, so the five lots rest first. The moves to
    // 3040 and 3030 then fill 2 each, 4 in all, and the cancel takes back the remaining 1.
    const TestPeer::Answer placed = Place("m2501", "1", "1", "3050.000", "5");
    const std::string no = FieldOf(placed, "entrust_no");
    ASSERT_TRUE(peer.SetMarketPrice("m2501", 3040));
    PeerOrderBook::Entrust order = Booked(placed);
    EXPECT_EQ(order.status, '7');
    EXPECT_EQ(order.filled, 2);
    ASSERT_TRUE(peer.SetMarketPrice("m2501", 3030));
    EXPECT_EQ(Booked(placed).filled, 4);
    EXPECT_EQ(peer.AnswerFor(Order(1005, {{"entrust_no", no}})).returnCode, 0);
    order = Booked(placed);
    EXPECT_EQ(order.status, '5');
    EXPECT_EQ(order.withdrawn, 1);

    // A completely filled order's cancel is refused and the order stays filled.
    peer.Orders().SetFillLimit("m2501", 0);
    // A cap of 0 lifts the limit, so the three lots fill whole. The market still stands at 3030
    // from above, below this buy's 3050.
    const TestPeer::Answer whole = Place("m2501", "1", "1", "3050.000", "3");
    ASSERT_TRUE(peer.SetMarketPrice("m2501", 3020));
    const TestPeer::Answer refused =
        peer.AnswerFor(Order(1005, {{"entrust_no", FieldOf(whole, "entrust_no")}}));
    EXPECT_EQ(refused.returnCode, TestPeer::BusinessRefusal);
    EXPECT_EQ(FieldOf(refused, "error_no"), "-306");
    EXPECT_EQ(Booked(whole).status, '8');
}

// As at an exchange: an order that meets the opposite best price fills there at once,
// never at its own worse limit; one that does not rests until the market trades at it,
// and then fills at its own price.
TEST_F(PeerOrderBookTest, LimitOrdersMeetTheOppositeBestOrRestUntilTheMarketReachesThem) {
    // With the last price at 3100 and a step of 1, the bid is 3099 and the ask 3101. Either atOnce
    // or marketTo is set in a row: an order that fills on arrival needs no later move.
    const struct {
        const char* bs;
        const char* kp;
        const char* price;
        double atOnce;   // the fill price on arrival; 0: the order rests
        double marketTo; // then the market moves here
        double later;    // and the resting order fills at this price; 0: still resting
    } cases[] = {
        {"1", "1", "3105", 3101, 0, 0}, // a buy above the ask of 3101 pays the ask
        {"1", "1", "3101", 3101, 0, 0},
        {"2", "2", "3080", 3099, 0, 0}, // a sell below the bid of 3099 gets the bid
        {"2", "2", "3099", 3099, 0, 0},
        {"1", "1", "3100", 0, 3102, 0},    // the market moves away: still resting
        {"1", "1", "3100", 0, 3100, 3100}, // it trades at the limit
        {"1", "1", "3100", 0, 3080, 3100}, // and through it: the resting price still
        {"2", "2", "3120", 0, 3125, 3120},
        {"2", "2", "3120", 0, 3119, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.bs) + " at " + c.price + " then " + std::to_string(c.marketTo));
        // A peer of its own for each row, so that fills and prices of one row cannot change the
        // next.
        TestPeer fresh(*PeerData::Load(PeerData::DefaultFile()));
        // Ten long lots give the sell rows, which are closes, something to close.
        fresh.Orders().SetPosition("80001", "m2501", {10, 0, 0, 0, 3000, 0});
        ASSERT_TRUE(fresh.SetMarketPrice("m2501", 3100));
        const TestPeer::Answer answer =
            fresh.AnswerFor(Order(1004, {{"contract_code", "m2501"},
                                         {"entrust_bs", c.bs},
                                         {"futures_direction", c.kp},
                                         {"futu_entrust_price", c.price},
                                         {"entrust_amount", "2"}}));
        ASSERT_EQ(answer.returnCode, 0);
        const auto booked = fresh.Orders().Entrusts("80001").back();
        EXPECT_EQ(booked.price, std::stod(c.price)); // the order as sent
        if (c.atOnce > 0) {
            // Both lots fill in one event at the opposite best, not at the limit: a buy at 3105
            // gives {3101, 2}.
            EXPECT_EQ(FillsOf(answer), (std::vector<std::pair<double, long long>>{{c.atOnce, 2}}));
            EXPECT_EQ(booked.status, '8');
            continue;
        }
        EXPECT_TRUE(FillsOf(answer).empty());
        EXPECT_EQ(booked.status, '2');
        ASSERT_TRUE(fresh.SetMarketPrice("m2501", c.marketTo));
        const auto after = fresh.Orders().Entrusts("80001").back();
        EXPECT_EQ(after.status, c.later > 0 ? '8' : '2');
        // The book's fill money is price times lots without the contract's size: 3100 x 2 = 6200.
        // For an order still resting both sides are 0.
        EXPECT_EQ(after.fillMoney, c.later * 2);
    }
}

// The deal, the position and the profit all take the price the order met.
TEST_F(PeerOrderBookTest, TheFillPriceIsWhatTheDealsPositionsAndProfitShow) {
    // Market 3100 makes the ask 3101 and the bid 3099. The limits of 3200 and 3000 are far past
    // them, so a place that showed the limit instead of the fill price would stand out.
    ASSERT_TRUE(peer.SetMarketPrice("m2501", 3100));
    ASSERT_EQ(FillsOf(Place("m2501", "1", "1", "3200", "2")),
              (std::vector<std::pair<double, long long>>{{3101, 2}}));
    const auto position = peer.Orders().PositionOf("80001", "m2501");
    EXPECT_EQ(position.longLots, 4); // the records' 2 at 3050 and these
    // (6100 + 6202) / 4 = 3075.5, the average the closing profit further down is counted from.
    EXPECT_DOUBLE_EQ(position.longAverage, (3050 * 2 + 3101 * 2) / 4.0);
    EXPECT_EQ(DealPrices().back(), "3101");
    ASSERT_EQ(FillsOf(Place("m2501", "2", "2", "3000", "4")),
              (std::vector<std::pair<double, long long>>{{3099, 4}}));
    EXPECT_EQ(DealPrices().back(), "3099");
    // (3099 - 3075.5) x 10 x 4
    EXPECT_EQ(FieldOf(peer.AnswerFor(Order(1508, {})), "real_drop"), "940");
    const TestPeer::Answer listed = peer.AnswerFor(Order(1504, {{"contract_code", "m2501"}}));
    auto reader = CreateBizUnpacker(listed.body.data(), listed.body.size());
    reader->Open(listed.body.data(), listed.body.size());
    // Without a direction the entrust query lists oldest first, so the last row is the closing
    // order just sent.
    reader->Last();
    // The average of the fills: 3099 over 4 lots of 10.
    EXPECT_EQ(reader->GetField(std::string_view("business_balance"))->AsString(), "123960");
    // The order keeps its own limit of 3000 although it was filled at 3099.
    EXPECT_EQ(reader->GetField(std::string_view("futu_entrust_price"))->AsString(), "3000");
}

TEST_F(PeerOrderBookTest, PricesOfAFineStepAreListedWhole) {
    // 0.005 a step: two decimals would list 105.425 as 105.43.
    ASSERT_TRUE(peer.SetMarketPrice("T2503", 105.42));
    // The ask is one step above 105.42, at 105.425, and the limit two steps above that. Fill and
    // order price thus differ, and both need their third decimal.
    ASSERT_EQ(FillsOf(Place("T2503", "1", "1", "105.435", "1")),
              (std::vector<std::pair<double, long long>>{{105.425, 1}}));
    EXPECT_EQ(DealPrices().back(), "105.425");
    const TestPeer::Answer listed = peer.AnswerFor(Order(1504, {{"contract_code", "T2503"}}));
    auto orders = CreateBizUnpacker(listed.body.data(), listed.body.size());
    orders->Open(listed.body.data(), listed.body.size());
    orders->Last();
    EXPECT_EQ(orders->GetField(std::string_view("futu_entrust_price"))->AsString(), "105.435");
    // The position's average passes through the same formatting, so the holdings query is checked
    // as well.
    const TestPeer::Answer holds = peer.AnswerFor(Order(1503, {{"contract_code", "T2503"}}));
    EXPECT_EQ(FieldOf(holds, "futu_average_price"), "105.425");
}

TEST_F(PeerOrderBookTest, TheDealQueryGivesTheTotalsItsModeAsksFor) {
    // The records' order 1001 filled 1 lot twice at 3050; this order fills 2 at 3101.
    ASSERT_TRUE(peer.SetMarketPrice("m2501", 3100));
    const TestPeer::Answer placed = Place("m2501", "1", "1", "3200", "2");
    ASSERT_EQ(FillsOf(placed), (std::vector<std::pair<double, long long>>{{3101, 2}}));
    const std::string order = FieldOf(placed, "entrust_no");
    // Deal number, order, price and lots of each row, newest first.
    const auto rows = [&](const char* mode) {
        const TestPeer::Answer deals = peer.AnswerFor(Order(
            1506, {{"contract_code", "m2501"}, {"query_mode", mode}, {"query_direction", "1"}}));
        auto reader = CreateBizUnpacker(deals.body.data(), deals.body.size());
        reader->Open(deals.body.data(), deals.body.size());
        std::vector<std::string> texts;
        for (; !reader->Eof(); reader->Next()) {
            std::string row;
            for (const char* field :
                 {"futu_business_no", "entrust_no", "futu_business_price", "business_amount"})
                row += reader->GetField(std::string_view(field))->AsString() + "/";
            texts.push_back(row);
        }
        return texts;
    };
    // The new deal's number is assigned by the peer, so it is cut from the first row up to its
    // slash and not written into the expectation.
    const std::string newDeal = rows("0").front().substr(0, rows("0").front().find('/'));
    EXPECT_EQ(rows("0"), (std::vector<std::string>{newDeal + "/" + order + "/3101/2/",
                                                   "D5002/1001/3050/1/", "D5001/1001/3050/1/"}));
    // Mode 1 sums by order: the two deals of 1001 become one row of 2 lots, and the deal number is
    // gone.
    EXPECT_EQ(rows("1"), (std::vector<std::string>{"/" + order + "/3101/2/", "/1001/3050/2/"}));
    // Mode 2 drops the order too and leaves a row for each of the two prices.
    EXPECT_EQ(rows("2"), (std::vector<std::string>{"//3101/2/", "//3050/2/"}));
    // Mode 3 folds the contract's buys into one row at their average: (3050 x 2 + 3101 x 2) / 4 =
    // 3075.5 for 4 lots.
    EXPECT_EQ(rows("3"), (std::vector<std::string>{"//3075.5/4/"}));
}

TEST_F(PeerOrderBookTest, MarketOrdersFillAtOnceAtTheOppositeBest) {
    peer.Orders().SetPosition("80001", "m2501", {3, 0, 0, 0, 3000, 0});
    // A last price of 3071 puts the ask at 3072 for the buy and the bid at 3070 for the sell.
    ASSERT_TRUE(peer.SetMarketPrice("m2501", 3071));
    // A price of 0 through 1004, and the market property of 1055.
    const TestPeer::Answer buy = Place("m2501", "1", "1", "0", "1");
    ASSERT_EQ(buy.returnCode, 0);
    EXPECT_EQ(FillsOf(buy), (std::vector<std::pair<double, long long>>{{3072, 1}}));
    EXPECT_EQ(Booked(buy).status, '8');
    EXPECT_EQ(Booked(buy).price, 0); // booked as sent: at the market
    const TestPeer::Answer sell = PlaceGeneral("1", "2", "2", "0", "0", "2");
    ASSERT_EQ(sell.returnCode, 0);
    EXPECT_EQ(FillsOf(sell), (std::vector<std::pair<double, long long>>{{3070, 2}}));
    EXPECT_EQ(Booked(sell).status, '8');

    // At the upper limit nobody sells: a market buy finds nothing and is cancelled.
    ASSERT_TRUE(peer.SetMarketPrice("m2501", 3300));
    // The order is accepted with code 0 all the same; that it found no seller shows only in its
    // status and in the one lot withdrawn.
    const TestPeer::Answer locked = Place("m2501", "1", "1", "0", "1");
    ASSERT_EQ(locked.returnCode, 0);
    EXPECT_TRUE(FillsOf(locked).empty());
    EXPECT_EQ(Booked(locked).status, '6');
    EXPECT_EQ(Booked(locked).withdrawn, 1);
}

// Stop-loss and take-profit orders of the general entrust window (properties 2 to 5)
// rest until the last price reaches their trigger, then meet the market as they arrive.
TEST_F(PeerOrderBookTest, StopOrdersWaitForTheirTriggerThenMeetTheMarket) {
    // The two lists of a row belong together step by step and must have the same length. A row's
    // fill of 0 means that the order is still waiting or resting after that move.
    const struct {
        const char* name;
        const char* property;
        const char* bs;
        const char* kp;
        const char* price;
        const char* trigger;
        std::vector<double> walk;  // the market's last prices after the order
        std::vector<double> fills; // the fill price at each step; 0: none
    } cases[] = {
        // The sell stop of 3050 at 3040, with the market at 3082: not at once.
        {"stop limit sell", "4", "2", "2", "3040", "3050", {3060, 3051, 3050}, {0, 0, 3049}},
        {"stop limit sell gapping", "4", "2", "2", "3040", "3050", {3030, 3045}, {0, 3040}},
        {"stop market buy", "2", "1", "1", "0", "3120", {3119, 3120}, {0, 3121}},
        {"take-profit limit sell", "5", "2", "2", "3150", "3150", {3150, 3151}, {0, 3150}},
        {"take-profit market buy", "3", "1", "2", "0", "3000", {3001, 3000}, {0, 3001}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestPeer fresh(*PeerData::Load(PeerData::DefaultFile()));
        // Five lots on either side, since the table closes both long positions with sells and a
        // short one with a buy.
        fresh.Orders().SetPosition("80001", "m2501", {5, 5, 0, 0, 3000, 3200});
        ASSERT_TRUE(fresh.SetMarketPrice("m2501", 3082));
        const TestPeer::Answer answer =
            fresh.AnswerFor(Order(1055, {{"contract_code", "m2501"},
                                         {"entrust_bs", c.bs},
                                         {"futures_direction", c.kp},
                                         {"futu_entrust_price", c.price},
                                         {"spring_price", c.trigger},
                                         {"entrust_amount", "1"},
                                         {"futu_entrust_prop", c.property}}));
        ASSERT_EQ(answer.returnCode, 0);
        // At 3082 none of the triggers is reached, so the orders must be accepted and wait, even
        // those that carry no limit price.
        EXPECT_TRUE(FillsOf(answer).empty());
        EXPECT_EQ(fresh.Orders().Entrusts("80001").back().status, '2');
        for (std::size_t step = 0; step < c.walk.size(); ++step) {
            ASSERT_TRUE(fresh.SetMarketPrice("m2501", c.walk[step]));
            const auto order = fresh.Orders().Entrusts("80001").back();
            // With a single lot the fill money equals the fill price, so it can be compared with
            // the list directly.
            EXPECT_EQ(order.fillMoney, c.fills[step]) << "at " << c.walk[step];
            EXPECT_EQ(order.status, c.fills[step] > 0 ? '8' : '2') << "at " << c.walk[step];
        }
    }
}

TEST_F(PeerOrderBookTest, AWaitingStopOrderIsListedWithItsTriggerAndCanBeCancelled) {
    ASSERT_TRUE(peer.SetMarketPrice("m2501", 3082));
    // A stop buy above the market: trigger 3120, limit 3130, last price 3082.
    const TestPeer::Answer placed = PlaceGeneral("4", "1", "1", "3130", "3120", "2");
    ASSERT_EQ(placed.returnCode, 0);
    const TestPeer::Answer listed = peer.AnswerFor(Order(1504, {{"contract_code", "m2501"}}));
    auto reader = CreateBizUnpacker(listed.body.data(), listed.body.size());
    reader->Open(listed.body.data(), listed.body.size());
    reader->Last();
    EXPECT_EQ(reader->GetField(std::string_view("entrust_no"))->AsString(),
              FieldOf(placed, "entrust_no"));
    EXPECT_EQ(reader->GetField(std::string_view("futu_entrust_prop"))->AsString(), "4");
    EXPECT_EQ(reader->GetField(std::string_view("spring_price"))->AsString(), "3120");
    EXPECT_EQ(reader->GetField(std::string_view("status_name"))->AsString(), "已报");
    // It holds the margin of its limit price.
    EXPECT_DOUBLE_EQ(Booked(placed).frozenMargin, 3130 * 10 * 2 * 0.08);
    EXPECT_EQ(
        peer.AnswerFor(Order(1005, {{"entrust_no", FieldOf(placed, "entrust_no")}})).returnCode, 0);
    // The price passes the trigger of 3120 after the cancel, which must not wake the order again.
    ASSERT_TRUE(peer.SetMarketPrice("m2501", 3125));
    EXPECT_EQ(Booked(placed).status, '6');
    EXPECT_EQ(Booked(placed).filled, 0);
    // A trigger outside the day's limits is refused.
    EXPECT_EQ(FieldOf(PlaceGeneral("4", "1", "1", "3130", "3400", "1"), "error_no"), "-309");
}

TEST_F(PeerOrderBookTest, CancelAllCancelsTheAccountsOpenOrders) {
    // Two opening orders in different contracts, to show that the request works on the account and
    // not on one contract.
    const int first = std::stoi(FieldOf(Place("m2501", "1", "1", "3000.000", "1"), "entrust_no"));
    const int second = std::stoi(FieldOf(Place("SR2501", "2", "1", "6000.000", "1"), "entrust_no"));
    const TestPeer::Answer answer = peer.AnswerFor(Order(1059, {{"check_type", "A"}}));
    EXPECT_EQ(answer.returnCode, 0);
    std::vector<int> cancelled;
    // One return is expected for each cancelled order, none of them a fill, in the order of the
    // entrust numbers.
    for (const auto& event : answer.returns) {
        EXPECT_FALSE(event.fill);
        EXPECT_EQ(event.entrust.status, '6');
        EXPECT_EQ(event.entrust.withdrawn, 1);
        cancelled.push_back(event.entrust.entrustNo);
    }
    // The records' open order 1002 with the two new ones; the filled ones stay as they were.
    const std::vector<int> expected = {1002, first, second};
    EXPECT_EQ(cancelled, expected);
    // The records' 1003 is not among the returns yet must read '6' as well: it was cancelled
    // before this request. Only 1001 keeps its fill.
    for (const auto& entrust : peer.Orders().Entrusts("80001"))
        EXPECT_EQ(entrust.status, entrust.entrustNo == 1001 ? '8' : '6') << entrust.entrustNo;
}

TEST_F(PeerOrderBookTest, CloseOrdersClaimTheirLotsUntilCancelled) {
    // Both long lots are of today, at an average of 75000.
    peer.Orders().SetPosition("80001", "cu2501", {2, 0, 2, 0, 75000, 0});
    const std::string first = FieldOf(Place("cu2501", "2", "2", "76000.000", "2"), "entrust_no");
    ASSERT_FALSE(first.empty());
    // A resting close does not change the position itself, so real_amount stays 2; it takes its
    // lots out of what may still be closed, so enable_amount falls to 0.
    const TestPeer::Answer holds = peer.AnswerFor(Order(1503, {{"contract_code", "cu2501"}}));
    EXPECT_EQ(FieldOf(holds, "real_amount"), "2");
    EXPECT_EQ(FieldOf(holds, "enable_amount"), "0");
    EXPECT_EQ(FieldOf(Place("cu2501", "2", "2", "76000.000", "1"), "error_no"), "-305");
    EXPECT_EQ(peer.AnswerFor(Order(1005, {{"entrust_no", first}})).returnCode, 0);
    // After the cancel the claim is gone, and the same close that was refused with -305 is
    // accepted.
    EXPECT_TRUE(FieldOf(Place("cu2501", "2", "2", "76000.000", "1"), "error_no").empty());
}

// Resting close orders of a Dalian contract claim their lots: "平今" today's, a plain
// close the earlier days' lots first. The position shows what is left, and no side goes
// below zero.
TEST_F(PeerOrderBookTest, CloseOrdersLeaveTodaysAndEarlierLotsAsTheyClaimThem) {
    // lots is the whole long position and today the part of it opened today, so 5 and 2 mean three
    // lots of earlier days.
    const struct {
        long long lots, today;
        std::vector<std::pair<const char*, const char*>> closes; // open/close code, lots
        const char* todayFree;
        const char* totalFree;
    } cases[] = {
        {2, 2, {{"2", "2"}}, "0", "0"}, // today's lots closed: no history of -2
        {2, 2, {{"2", "1"}}, "1", "1"},
        {5, 2, {{"2", "4"}}, "1", "1"}, // three of earlier days, then one of today's
        {5, 2, {{"2", "3"}}, "2", "2"},
        {5, 2, {{"4", "2"}}, "0", "3"},
        {5, 2, {{"4", "1"}, {"2", "3"}}, "1", "1"},
        {5, 0, {{"2", "2"}}, "0", "3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.lots) + "/" + std::to_string(c.today) + " " +
                     c.closes.front().first + "x" + c.closes.front().second);
        TestPeer fresh(*PeerData::Load(PeerData::DefaultFile()));
        // The lots under test are long ones, and the sells ask 3200 with the market at 3100, so
        // they rest and the claims stay in place for the query.
        fresh.Orders().SetPosition("80001", "m2501", {c.lots, 0, c.today, 0, 3000, 0});
        ASSERT_TRUE(fresh.SetMarketPrice("m2501", 3100));
        for (const auto& [kp, lots] : c.closes)
            ASSERT_EQ(fresh
                          .AnswerFor(Order(1004, {{"contract_code", "m2501"},
                                                  {"entrust_bs", "2"},
                                                  {"futures_direction", kp},
                                                  {"futu_entrust_price", "3200"},
                                                  {"entrust_amount", lots}}))
                          .returnCode,
                      0);
        const TestPeer::Answer holds = fresh.AnswerFor(Order(1503, {{"contract_code", "m2501"}}));
        EXPECT_EQ(FieldOf(holds, "today_open_amount"), c.todayFree);
        EXPECT_EQ(FieldOf(holds, "enable_amount"), c.totalFree);
        // Nothing has been filled, so the position still counts its full lots, whatever is
        // claimed.
        EXPECT_EQ(FieldOf(holds, "real_amount"), std::to_string(c.lots));
    }
    // What the resting closes claim cannot be closed twice, today's lots included.
    peer.Orders().SetPosition("80001", "m2501", {2, 0, 2, 0, 3000, 0});
    ASSERT_TRUE(peer.SetMarketPrice("m2501", 3100));
    // Both lots are of today, so this plain close has to claim today's. The close of today's lots
    // that follows finds none free.
    ASSERT_EQ(Place("m2501", "2", "2", "3200", "2").returnCode, 0);
    EXPECT_EQ(FieldOf(Place("m2501", "2", "4", "3200", "1"), "error_no"), "-305");
}

// Lists come as the client asks: newest first from "99999999" for the entrusts and deals,
// oldest first from "0" for the money flow, each page after the position it names.
TEST_F(PeerOrderBookTest, ListsComeInTheAskedOrderAndPageFromTheNamedPosition) {
    ASSERT_TRUE(peer.SetMarketPrice("m2501", 3100));
    // Three new orders beside the records' three make six, which is three full pages of two.
    std::vector<std::string> placed;
    for (const char* price : {"3000", "3001", "3002"})
        placed.push_back(FieldOf(Place("m2501", "1", "1", price, "1"), "entrust_no"));
    // Collects one field over the rows in the order they came, which is what the paging checks
    // compare.
    const auto column = [](const TestPeer::Answer& answer, const char* name) {
        std::vector<std::string> values;
        auto reader = CreateBizUnpacker(answer.body.data(), answer.body.size());
        reader->Open(answer.body.data(), answer.body.size());
        for (; !reader->Eof(); reader->Next())
            values.push_back(reader->GetField(std::string_view(name))->AsString());
        return values;
    };
    // Asks for two rows at a time, newest first, after the given position.
    const auto entrusts = [&](const std::string& position) {
        return peer.AnswerFor(Order(1504, {{"query_direction", "1"},
                                           {"request_num", "2"},
                                           {"en_entrust_status", "0123456789CD"},
                                           {"position_str", position}}));
    };
    // The first position sorts after those of the listed orders, so going down from it starts at
    // the newest.
    TestPeer::Answer page = entrusts("99999999");
    EXPECT_EQ(column(page, "entrust_no"), (std::vector<std::string>{placed[2], placed[1]}));
    // The next page is asked with the position of the last row received. That row itself is left
    // out: after placed[1] come placed[0] and 1003. After the oldest order, 1001, the page is
    // empty.
    page = entrusts(column(page, "position_str").back());
    EXPECT_EQ(column(page, "entrust_no"), (std::vector<std::string>{placed[0], "1003"}));
    page = entrusts(column(page, "position_str").back());
    EXPECT_EQ(column(page, "entrust_no"), (std::vector<std::string>{"1002", "1001"}));
    EXPECT_TRUE(column(entrusts(column(page, "position_str").back()), "entrust_no").empty());
    // Positions sort byte by byte as the list does, as the client compares them.
    const std::vector<std::string> positions =
        column(peer.AnswerFor(Order(1504, {{"query_direction", "1"}})), "position_str");
    // Newest first means falling positions, so they must be in rising order when read from the
    // back.
    EXPECT_TRUE(std::is_sorted(positions.rbegin(), positions.rend())) << positions.front();

    // The deal query takes its start position under another name, futu_position_str.
    const TestPeer::Answer deals =
        peer.AnswerFor(Order(1506, {{"query_direction", "1"}, {"futu_position_str", "99999999"}}));
    EXPECT_EQ(column(deals, "futu_business_no"), (std::vector<std::string>{"D5002", "D5001"}));

    // The money flow from "0": the day's rows, oldest first, then a transfer's.
    ASSERT_TRUE(peer.Orders().MoveMoney("80001", 500, "银行转存"));
    const auto flow = [&](const std::string& position) {
        return peer.AnswerFor(Order(
            404, {{"query_direction", "0"}, {"request_num", "2"}, {"position_str", position}}));
    };
    // The records' two flow rows fill the first page, so the transfer of 500 made above must be
    // alone on the second.
    page = flow("0");
    EXPECT_EQ(column(page, "business_name"), (std::vector<std::string>{"银行转期货", "手续费"}));
    page = flow(column(page, "position_str").back());
    EXPECT_EQ(column(page, "business_name"), std::vector<std::string>{"银行转存"});
    EXPECT_EQ(column(page, "occur_balance"), std::vector<std::string>{"500"});
}

// A spread or swap of the general entrust window (1055 with a second code).
TestPeer::Answer PlaceCombination(TestPeer& peer, const char* first, const char* second,
                                  const char* bs, const char* kp, const char* price,
                                  const char* lots, const char* arbitCode = "",
                                  const char* futuresAccount = "DL80001") {
    // A buy buys the first contract and sells the second, a sell does the reverse, and the price
    // is the first leg's minus the second's, so it may be below zero. The combination code may
    // stay empty; the futures account has to suit the exchange of the legs.
    return peer.AnswerFor(Order(1055, {{"futures_account", futuresAccount},
                                       {"contract_code", first},
                                       {"second_code", second},
                                       {"arbitrage_code", arbitCode},
                                       {"entrust_bs", bs},
                                       {"futures_direction", kp},
                                       {"futu_entrust_price", price},
                                       {"entrust_amount", lots},
                                       {"hedge_type", "0"},
                                       {"time_condition", "3"},
                                       {"weave_type", "1"},
                                       {"futu_entrust_prop", "0"}}));
}

// The rows of a query answer, each as field name to value.
std::vector<std::map<std::string, std::string>> RowsOf(const TestPeer::Answer& answer) {
    // Keeps the values as the text the client would see. Tests read them with at(), which throws
    // for a field the answer does not have.
    std::vector<std::map<std::string, std::string>> rows;
    auto reader = CreateBizUnpacker(answer.body.data(), answer.body.size());
    reader->Open(answer.body.data(), answer.body.size());
    for (; !reader->Eof(); reader->Next()) {
        std::map<std::string, std::string> row;
        for (int i = 0; i < reader->GetFieldCount(); ++i)
            row[reader->GetField(i)->GetName()] = reader->GetField(i)->AsString();
        rows.push_back(std::move(row));
    }
    return rows;
}

// A combination is checked as a pair the combination lookup (1054) knows, its price
// against the combination's limits (i2501&m2501 lies between -2540 and -2019.5), and
// each leg as a one-contract order of its side.
TEST_F(PeerOrderBookTest, CombinationsAreCheckedAsTheirPairAndEachLeg) {
    // The positions are chosen crosswise: m2501 has 1 long and 3 short lots, i2501 has 3 long and
    // 1 short. A buy of i2501&m2501 that closes can therefore do one lot, a sell three.
    peer.Orders().SetPosition("80001", "m2501", {1, 3, 0, 0, 3000, 3000});
    peer.Orders().SetPosition("80001", "i2501", {3, 1, 0, 0, 800, 800});
    // The legs 2100 apart: none of these meets the market.
    ASSERT_TRUE(peer.SetMarketPrice("m2501", 2950));
    ASSERT_TRUE(peer.SetMarketPrice("i2501", 850));
    // The closing rows depend on their order. The first close of 1 rests and claims its lots, so
    // its repetition gets -305. The sell of 3 then claims the i2501 longs and the m2501 shorts,
    // the very lots the last row wants under the pair named the other way round.
    const struct {
        const char* first;
        const char* second;
        const char* bs;
        const char* kp;
        const char* price;
        const char* lots;
        const char* arbitCode;
        const char* futuresAccount;
        const char* errorNo; // "" accepted
    } cases[] = {
        {"i2501", "m2501", "1", "1", "-2200", "1", "SP i2501&m2501", "DL80001", ""},
        {"i2501", "m2501", "2", "1", "-2019.5", "1", "", "", ""},
        {"i2501", "m2501", "1", "1", "-2541", "1", "", "DL80001", "-303"},
        {"i2501", "m2501", "1", "1", "-2019", "1", "", "DL80001", "-303"},
        {"i2501", "m2509", "1", "1", "-2200", "1", "", "DL80001", "-301"},
        {"i2501", "cu2501", "1", "1", "-2200", "1", "", "DL80001", "-308"},
        {"m2501", "m2501", "1", "1", "0", "1", "", "DL80001", "-308"},
        {"i2501", "m2501", "1", "1", "-2200", "1", "SP m2501&i2501", "DL80001", "-308"},
        {"i2501", "m2501", "1", "1", "-2200", "1", "", "SH80001", "-310"},
        {"i2501", "m2501", "1", "1", "-2200", "0", "", "DL80001", "-302"},
        {"i2501", "m2501", "1", "1", "-2200", "1000", "", "DL80001", "-304"},
        // A buy closes the first leg's shorts (1) and the second leg's longs (1).
        {"i2501", "m2501", "1", "2", "-2200", "1", "", "DL80001", ""},
        {"i2501", "m2501", "1", "2", "-2200", "1", "", "DL80001", "-305"},
        // A sell the other sides: three of each, which that close left alone.
        {"i2501", "m2501", "2", "2", "-2100", "3", "", "DL80001", ""},
        {"m2501", "i2501", "1", "2", "2200", "1", "", "DL80001", "-305"},
    };
    // The records already hold orders, so the rise is compared with the rows counted as accepted.
    const std::size_t before = peer.Orders().Entrusts("80001").size();
    std::size_t accepted = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first) + "&" + c.second + " " + c.bs + c.kp + " at " + c.price +
                     " x" + c.lots);
        const TestPeer::Answer answer = PlaceCombination(
            peer, c.first, c.second, c.bs, c.kp, c.price, c.lots, c.arbitCode, c.futuresAccount);
        if (*c.errorNo == '\0') {
            ++accepted;
            ASSERT_EQ(answer.returnCode, 0) << FieldOf(answer, "error_info");
            // The book writes the code from the two legs, also when the request left it empty.
            EXPECT_EQ(Booked(answer).arbitCode, std::string("SP ") + c.first + "&" + c.second);
        } else {
            EXPECT_EQ(answer.returnCode, TestPeer::BusinessRefusal);
            EXPECT_EQ(FieldOf(answer, "error_no"), c.errorNo) << FieldOf(answer, "error_info");
        }
    }
    EXPECT_EQ(peer.Orders().Entrusts("80001").size(), before + accepted);
}

// A resting spread stands in the order query under its combination's code, freezes
// both legs' margin, and is cancelled like any order.
TEST_F(PeerOrderBookTest, ARestingCombinationIsListedAndCancelledLikeAnyOrder) {
    ASSERT_TRUE(peer.SetMarketPrice("m2501", 3100));
    ASSERT_TRUE(peer.SetMarketPrice("i2501", 800));
    const auto money = [&](const char* field) {
        return std::stod(FieldOf(peer.AnswerFor(Order(1508, {})), field));
    };
    // Read after both prices are set, so that the later differences are the margin of this order
    // alone.
    const double enable = money("enable_balance");
    const double frozenBefore = money("real_hold_balanceA"); // the records' open order
    // Its best buy now: 3101 - 799.5.
    const TestPeer::Answer placed =
        PlaceCombination(peer, "m2501", "i2501", "1", "1", "2200", "2", "SP m2501&i2501");
    // The best buy is 2301.5, and the limit of 2200 is below it, so the order is accepted but does
    // not trade.
    ASSERT_EQ(placed.returnCode, 0) << FieldOf(placed, "error_info");
    const std::string no = FieldOf(placed, "entrust_no");
    // A single return, the acceptance; a fill would have added more.
    ASSERT_EQ(placed.returns.size(), 1u);
    EXPECT_FALSE(placed.returns[0].fill);
    EXPECT_EQ(placed.returns[0].entrust.status, '2');
    EXPECT_EQ(std::to_string(placed.returns[0].entrust.entrustNo), no);

    // Newest first, so the order just placed is the front row.
    const auto listed = RowsOf(peer.AnswerFor(Order(1504, {{"query_direction", "1"}})));
    ASSERT_FALSE(listed.empty());
    const std::pair<const char*, std::string> expected[] = {
        {"entrust_no", no},         {"contract_code", "SP m2501&i2501"},
        {"futu_exch_type", "F2"},   {"entrust_bs", "1"},
        {"futures_direction", "1"}, {"futu_entrust_price", "2200"},
        {"entrust_amount", "2"},    {"business_amount", "0"},
        {"status_name", "已报"},    {"futures_account", "DL80001"},
        {"futu_entrust_prop", "0"}, {"weave_type", "1"},
        {"fund_account", "80001"},
    };
    for (const auto& [field, value] : expected)
        EXPECT_EQ(listed.front().at(field), value) << field;
    // Each leg is frozen at its last price with its own size and rate: 4960 for m2501 and 17600
    // for i2501, 22560 together.
    const double frozen = 3100 * 10 * 2 * 0.08 + 800 * 100 * 2 * 0.11;
    EXPECT_DOUBLE_EQ(money("real_hold_balanceA"), frozenBefore + frozen);
    EXPECT_DOUBLE_EQ(money("enable_balance"), enable - frozen);

    const TestPeer::Answer cancelled = peer.AnswerFor(Order(1005, {{"entrust_no", no}}));
    ASSERT_EQ(cancelled.returnCode, 0);
    ASSERT_EQ(cancelled.returns.size(), 1u);
    EXPECT_EQ(cancelled.returns[0].entrust.status, '6');
    // The withdrawn lots count combinations, 2 as ordered, not the four lots of the two legs.
    EXPECT_EQ(cancelled.returns[0].entrust.withdrawn, 2);
    EXPECT_EQ(
        RowsOf(peer.AnswerFor(Order(1504, {{"query_direction", "1"}}))).front().at("status_name"),
        "已撤");
    EXPECT_DOUBLE_EQ(money("real_hold_balanceA"), frozenBefore);
    EXPECT_DOUBLE_EQ(money("enable_balance"), enable);
    // Moving through its price now fills nothing.
    ASSERT_TRUE(peer.SetMarketPrice("m2501", 2990));
    EXPECT_EQ(Booked(placed).filled, 0);
}

// A combination that meets the legs' opposite best prices fills there at once, each leg
// a deal of its own contract and side; one that does not rests until the legs' last
// prices reach its price, and then fills at it. The legs' positions, the order's
// average and a close of the legs follow.
TEST_F(PeerOrderBookTest, ACombinationFillsBothLegsAsDealsOfTheirOwn) {
    ASSERT_TRUE(peer.SetMarketPrice("m2501", 3100));
    ASSERT_TRUE(peer.SetMarketPrice("i2501", 800));
    // The records' deals are counted first, so that the new rows can be found behind them.
    const std::size_t deals = RowsOf(peer.AnswerFor(Order(1506, {}))).size();
    const TestPeer::Answer bought =
        PlaceCombination(peer, "m2501", "i2501", "1", "1", "2400", "2", "SP m2501&i2501");
    ASSERT_EQ(bought.returnCode, 0) << FieldOf(bought, "error_info");
    // Two returns for the order, the second with the status filled, are followed by one fill for
    // each leg.
    ASSERT_EQ(bought.returns.size(), 4u);
    EXPECT_EQ(bought.returns[1].entrust.status, '8');
    // The limit of 2400 is well above the best buy of 2301.5, so the legs fill at their own ask
    // and bid, 3101 and 799.5.
    EXPECT_EQ(FillsOf(bought), (std::vector<std::pair<double, long long>>{{3101, 2}, {799.5, 2}}));
    EXPECT_EQ(bought.returns[2].entrust.code, "m2501");
    EXPECT_EQ(bought.returns[2].entrust.bs, "1");
    EXPECT_EQ(bought.returns[3].entrust.code, "i2501");
    // Buying the combination sells its second leg, so this fill carries the opposite side of the
    // order.
    EXPECT_EQ(bought.returns[3].entrust.bs, "2");
    EXPECT_EQ(bought.returns[3].entrust.filled, 2);
    // The second leg's fill return says so in its record: contract and side.
    const std::string record = PeerPushRecords::TradeRecord(bought.returns[3]);
    // The contract field is checked with the zero byte that ends it. The explicit length of 6 is
    // needed, since a string built from the literal alone would stop before that byte.
    EXPECT_EQ(record.substr(57, 6), std::string("i2501\0", 6));
    EXPECT_EQ(record.substr(70, 4), "\xC2\xF4\xB3\xF6"); // 卖出
    EXPECT_EQ(record[184], '8');

    const auto dealRows = RowsOf(peer.AnswerFor(Order(1506, {})));
    ASSERT_EQ(dealRows.size(), deals + 2);
    // Both deals carry the number of the one combination order, although they name different
    // contracts.
    for (std::size_t i = deals; i < dealRows.size(); ++i)
        EXPECT_EQ(dealRows[i].at("entrust_no"), FieldOf(bought, "entrust_no"));
    EXPECT_EQ(dealRows[deals].at("contract_code"), "m2501");
    EXPECT_EQ(dealRows[deals].at("futu_business_price"), "3101");
    EXPECT_EQ(dealRows[deals + 1].at("contract_code"), "i2501");
    EXPECT_EQ(dealRows[deals + 1].at("entrust_bs"), "2");
    EXPECT_EQ(dealRows[deals + 1].at("futu_business_price"), "799.5");
    EXPECT_EQ(peer.Orders().PositionOf("80001", "m2501").longLots, 4); // the records' 2 too
    // The sold leg opens a short position, at its own fill price and not at the combination's.
    const auto shortLeg = peer.Orders().PositionOf("80001", "i2501");
    EXPECT_EQ(shortLeg.shortLots, 2);
    EXPECT_DOUBLE_EQ(shortLeg.shortAverage, 799.5);
    const auto holds = RowsOf(peer.AnswerFor(Order(1503, {{"contract_code", "i2501"}})));
    ASSERT_EQ(holds.size(), 1u);
    EXPECT_EQ(holds[0].at("entrust_bs"), "2");
    EXPECT_EQ(holds[0].at("real_amount"), "2");
    // The order's average: the legs' difference, over lots of the first leg's size.
    const auto listed = RowsOf(peer.AnswerFor(Order(1504, {{"query_direction", "1"}})));
    EXPECT_EQ(listed.front().at("business_amount"), "2");
    EXPECT_EQ(listed.front().at("business_balance"), "46030"); // 2301.5 x 2 x 10

    // A sell closing one of each rests at 2310 (its best: 3099 - 800.5), then fills at
    // 2310 once the legs' last prices are 2312 apart.
    const TestPeer::Answer sold = PlaceCombination(peer, "m2501", "i2501", "2", "2", "2310", "1");
    ASSERT_EQ(sold.returnCode, 0) << FieldOf(sold, "error_info");
    EXPECT_TRUE(FillsOf(sold).empty());
    // 3108 - 800 = 2308 is still short of the price; the move to 3112 makes it 2312 and reaches
    // it.
    ASSERT_TRUE(peer.SetMarketPrice("m2501", 3108));
    EXPECT_EQ(Booked(sold).status, '2');
    ASSERT_TRUE(peer.SetMarketPrice("m2501", 3112));
    const PeerOrderBook::Entrust closed = Booked(sold);
    EXPECT_EQ(closed.status, '8');
    // One combination at 2310: a resting order gets its own price, not the 2312 the market shows.
    EXPECT_DOUBLE_EQ(closed.fillMoney, 2310);
    // The sell closes one long lot of m2501 and buys back one short lot of i2501, leaving 3 and 1.
    EXPECT_EQ(peer.Orders().PositionOf("80001", "m2501").longLots, 3);
    EXPECT_EQ(peer.Orders().PositionOf("80001", "i2501").shortLots, 1);
    const auto last = RowsOf(peer.AnswerFor(Order(1506, {})));
    EXPECT_EQ(last.back().at("contract_code"), "i2501");
    EXPECT_EQ(last.back().at("entrust_bs"), "1");
    EXPECT_EQ(last.back().at("futures_direction"), "2");
    // The first leg trades at its last price and the second takes the rest, so that the two differ
    // by exactly the order's price.
    EXPECT_EQ(last.back().at("futu_business_price"), "802"); // 3112 - 2310
}

TEST(PeerMarket, ASeedRepeatsTheWalkOnWholeStepsWithinTheLimits) {
    const std::optional<PeerData> data = PeerData::Load(PeerData::DefaultFile());
    ASSERT_TRUE(data);
    // Two markets with seed 11 must agree at each step; the one with seed 12 has to differ from
    // them somewhere.
    PeerMarket market(data->contracts, 11);
    PeerMarket same(data->contracts, 11);
    PeerMarket other(data->contracts, 12);
    bool differs = false;
    for (int step = 0; step < 500; ++step) {
        market.Step();
        same.Step();
        other.Step();
        for (const PeerContract& contract : data->contracts) {
            const auto tick = market.Quote(contract.code);
            ASSERT_TRUE(tick);
            EXPECT_EQ(tick->last, same.Quote(contract.code)->last);
            // Collected over the whole run, because two walks with different seeds may well meet
            // at a price now and then.
            differs = differs || tick->last != other.Quote(contract.code)->last;
            EXPECT_GE(tick->last, std::stod(contract.lowerLimit)) << contract.code;
            EXPECT_LE(tick->last, std::stod(contract.upperLimit)) << contract.code;
            // A step such as 0.005 has no exact binary form, so the quotient is compared with the
            // nearest whole number within a small tolerance.
            const double steps = tick->last / tick->step;
            EXPECT_NEAR(steps, std::round(steps), 1e-6) << contract.code;
        }
    }
    EXPECT_TRUE(differs);
    // What is asked and where the price lands. Beyond the day's limits it stops at them, so 5000
    // becomes 3300 and 10 becomes 2900. Between two steps it goes to the nearer one: 800.3 lies
    // 0.2 below 800.5 and 0.3 above 800.
    const std::pair<const char*, double> moves[][2] = {
        {{"m2501", 5000}, {"m2501", 3300}},
        {{"m2501", 10}, {"m2501", 2900}},
        {{"i2501", 800.3}, {"i2501", 800.5}},
        {{"T2503", 105.0049}, {"T2503", 105.005}},
    };
    for (const auto& [to, landed] : moves) {
        ASSERT_TRUE(market.SetPrice(to.first, to.second));
        EXPECT_DOUBLE_EQ(market.Quote(to.first)->last, landed.second) << to.first << to.second;
    }
    // A contract the market does not know is reported by the return value.
    EXPECT_FALSE(market.SetPrice("sc2501", 600));
}

} // namespace
