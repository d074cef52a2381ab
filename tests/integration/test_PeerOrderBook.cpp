#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "BizPacket.h"
#include "PeerMarket.h"
#include "TestPeer.h"

namespace {

std::string PeerValidCheck(const std::string& date) {
    std::string check = "02";
    for (const char c : date) {
        check += std::string("00") + c;
    }
    return check + "7";
}

TestPeer::Request Order(int functionNo, std::map<std::string, std::string> fields) {
    TestPeer::Request request;
    request.functionNo = functionNo;
    request.fields = std::move(fields);
    request.fields["fund_account"] = "80001";
    request.fields["password"] = "111111";
    request.fields["check_field"] = PeerValidCheck("20240105");
    return request;
}

std::string FieldOf(const TestPeer::Answer& answer, const char* name) {
    auto reader = CreateBizUnpacker(answer.body.data(), answer.body.size());
    reader->Open(answer.body.data(), answer.body.size());
    TBizField* field = reader->GetField(std::string_view(name));
    return field ? field->AsString() : std::string();
}

class PeerOrderBookTest : public ::testing::Test {
protected:
    PeerOrderBookTest() : peer(*PeerData::Load(PeerData::DefaultFile())) {}
    TestPeer::Answer Place(const char* code, const char* bs, const char* kp, const char* price,
                           const char* lots) {
        return peer.AnswerFor(Order(1004, {{"contract_code", code},
                                           {"entrust_bs", bs},
                                           {"futures_direction", kp},
                                           {"futu_entrust_price", price},
                                           {"entrust_amount", lots}}));
    }
    TestPeer peer;
};

TEST_F(PeerOrderBookTest, ContractCheckGivesLimitsStepAndPositions) {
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
    struct Case {
        const char* code;
        const char* bs;
        const char* kp;
        const char* price;
        const char* lots;
        const char* errorNo; // "" accepted
    };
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
    for (const Case& c : cases) {
        const TestPeer::Answer answer = Place(c.code, c.bs, c.kp, c.price, c.lots);
        if (*c.errorNo == '\0') {
            EXPECT_EQ(answer.returnCode, 0) << c.code << c.price << c.lots;
            EXPECT_FALSE(FieldOf(answer, "entrust_no").empty());
        } else {
            EXPECT_EQ(answer.returnCode, TestPeer::BusinessRefusal) << c.code << c.price << c.lots;
            EXPECT_EQ(FieldOf(answer, "error_no"), c.errorNo) << c.code << c.price << c.lots;
        }
    }
    EXPECT_EQ(peer.Orders().Entrusts("80001").size(), 2u);
}

TEST_F(PeerOrderBookTest, CancelOnceThenRefused) {
    const std::string no = FieldOf(Place("m2501", "1", "1", "3000.000", "1"), "entrust_no");
    EXPECT_EQ(peer.AnswerFor(Order(1005, {{"entrust_no", no}})).returnCode, 0);
    EXPECT_EQ(peer.AnswerFor(Order(1005, {{"entrust_no", no}})).returnCode,
              TestPeer::BusinessRefusal);
    EXPECT_EQ(peer.AnswerFor(Order(1005, {{"entrust_no", "-1"}})).returnCode,
              TestPeer::BusinessRefusal);
    EXPECT_EQ(peer.Orders().Entrusts("80001")[0].status, '6');
}

TEST_F(PeerOrderBookTest, PartFillsLeaveAnOrderPartlyFilledAndItsCancelPartlyCancelled) {
    peer.Orders().SetFillLimit("m2501", 2);
    ASSERT_TRUE(peer.SetMarketPrice("m2501", 3100));
    const std::string no = FieldOf(Place("m2501", "1", "1", "3050.000", "5"), "entrust_no");
    ASSERT_TRUE(peer.SetMarketPrice("m2501", 3040));
    PeerOrderBook::Entrust order = peer.Orders().Entrusts("80001").at(0);
    EXPECT_EQ(order.status, '7');
    EXPECT_EQ(order.filled, 2);
    ASSERT_TRUE(peer.SetMarketPrice("m2501", 3030));
    EXPECT_EQ(peer.Orders().Entrusts("80001").at(0).filled, 4);
    EXPECT_EQ(peer.AnswerFor(Order(1005, {{"entrust_no", no}})).returnCode, 0);
    order = peer.Orders().Entrusts("80001").at(0);
    EXPECT_EQ(order.status, '5');
    EXPECT_EQ(order.withdrawn, 1);

    // A completely filled order's cancel is refused and the order stays filled.
    peer.Orders().SetFillLimit("m2501", 0);
    const std::string filled = FieldOf(Place("m2501", "1", "1", "3050.000", "3"), "entrust_no");
    ASSERT_TRUE(peer.SetMarketPrice("m2501", 3020));
    const TestPeer::Answer refused = peer.AnswerFor(Order(1005, {{"entrust_no", filled}}));
    EXPECT_EQ(refused.returnCode, TestPeer::BusinessRefusal);
    EXPECT_EQ(FieldOf(refused, "error_no"), "-306");
    EXPECT_EQ(peer.Orders().Entrusts("80001").at(1).status, '8');
}

TEST_F(PeerOrderBookTest, APriceOfZeroIsAMarketOrderAtTheBestOppositePrice) {
    peer.Orders().SetPosition("80001", "m2501", {3, 0, 0, 0, 3000, 0});
    ASSERT_TRUE(peer.SetMarketPrice("m2501", 3100));
    const auto tick = peer.Orders().Quote("m2501");
    ASSERT_TRUE(tick);
    EXPECT_EQ(Place("m2501", "2", "2", "0", "1").returnCode, 0);
    EXPECT_DOUBLE_EQ(peer.Orders().Entrusts("80001").at(0).price, tick->bids[0].price);
}

TEST_F(PeerOrderBookTest, CancelAllCancelsTheAccountsOpenOrders) {
    Place("m2501", "1", "1", "3000.000", "1");
    Place("SR2501", "2", "1", "5800.000", "1");
    const TestPeer::Answer answer = peer.AnswerFor(Order(1059, {{"check_type", "A"}}));
    EXPECT_EQ(answer.returnCode, 0);
    for (const auto& entrust : peer.Orders().Entrusts("80001")) {
        EXPECT_EQ(entrust.status, '6') << entrust.entrustNo;
    }
    ASSERT_EQ(answer.returns.size(), 2u);
    for (const auto& event : answer.returns) {
        EXPECT_FALSE(event.fill);
        EXPECT_EQ(event.entrust.status, '6');
        EXPECT_EQ(event.entrust.withdrawn, 1);
    }
}

TEST_F(PeerOrderBookTest, CloseOrdersClaimTheirLotsUntilCancelled) {
    peer.Orders().SetPosition("80001", "cu2501", {2, 0, 2, 0, 75000, 0});
    const std::string first = FieldOf(Place("cu2501", "2", "2", "76000.000", "2"), "entrust_no");
    ASSERT_FALSE(first.empty());
    const TestPeer::Answer holds = peer.AnswerFor(Order(1503, {{"contract_code", "cu2501"}}));
    EXPECT_EQ(FieldOf(holds, "real_amount"), "2");
    EXPECT_EQ(FieldOf(holds, "enable_amount"), "0");
    EXPECT_EQ(FieldOf(Place("cu2501", "2", "2", "76000.000", "1"), "error_no"), "-305");
    EXPECT_EQ(peer.AnswerFor(Order(1005, {{"entrust_no", first}})).returnCode, 0);
    EXPECT_TRUE(FieldOf(Place("cu2501", "2", "2", "76000.000", "1"), "error_no").empty());
}

TEST(PeerMarket, ASeedRepeatsTheWalkOnWholeStepsWithinTheLimits) {
    const std::optional<PeerData> data = PeerData::Load(PeerData::DefaultFile());
    ASSERT_TRUE(data);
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
            differs = differs || tick->last != other.Quote(contract.code)->last;
            EXPECT_GE(tick->last, std::stod(contract.lowerLimit)) << contract.code;
            EXPECT_LE(tick->last, std::stod(contract.upperLimit)) << contract.code;
            const double steps = tick->last / tick->step;
            EXPECT_NEAR(steps, std::round(steps), 1e-6) << contract.code;
        }
    }
    EXPECT_TRUE(differs);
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
    EXPECT_FALSE(market.SetPrice("sc2501", 600));
}

} // namespace
