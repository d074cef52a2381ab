/*
 * Exercises the peer's order handling by sending it business requests and reading fields out of
 * the packed answers. Order turns a function number and fields into a request with the account and
 * check fields added, peer.AnswerFor answers it, and FieldOf unpacks one value from the answer's
 * body. Positions and entrusts sit in peer.Orders() under account 80001, so a test stores a
 * position before the request that depends on it and reads the entrusts afterwards.
 */
#include <string>

#include <gtest/gtest.h>

#include "BizPacket.h"
#include "TestPeer.h"

namespace {

// Writes 02, then 00 plus the character for each character, then 7, so "20" becomes 020020007. The
// std::string around 00 matters: adding a char to a bare literal would move a pointer instead of
// appending.
std::string ValidCheck(const std::string& date) {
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
    // Set after the move, so these three replace values of the same name that a caller passed.
    request.fields["fund_account"] = "80001";
    request.fields["password"] = "111111";
    request.fields["check_field"] = ValidCheck("20240105");
    return request;
}

std::string FieldOf(const TestPeer::Answer& answer, const char* name) {
    auto reader = CreateBizUnpacker(answer.body.data(), answer.body.size());
    reader->Open(answer.body.data(), answer.body.size());
    TBizField* field = reader->GetField(std::string_view(name));
    // A missing field and an empty one both come back as an empty string.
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
    // The first and third numbers come back below as buy_amount 10 and real_buy_amount 3.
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
    // The stored position has 3 first and 1 third. With bs 2, direction 2 passes at 3 lots and
    // fails at 4, while direction 4 already fails at 2.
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
    // The two accepted cases leave one entrust each, the seven refused ones none.
    EXPECT_EQ(peer.Orders().Entrusts("80001").size(), 2u);
}

TEST_F(PeerOrderBookTest, CancelOnceThenRefused) {
    const std::string no = FieldOf(Place("m2501", "1", "1", "3000.000", "1"), "entrust_no");
    EXPECT_EQ(peer.AnswerFor(Order(1005, {{"entrust_no", no}})).returnCode, 0);
    EXPECT_EQ(peer.AnswerFor(Order(1005, {{"entrust_no", no}})).returnCode,
              TestPeer::BusinessRefusal);
    EXPECT_EQ(peer.AnswerFor(Order(1005, {{"entrust_no", "-1"}})).returnCode,
              TestPeer::BusinessRefusal);
    // The refused attempts leave status 6 in place; index 0 is the one order this test placed.
    EXPECT_EQ(peer.Orders().Entrusts("80001")[0].status, '6');
}

TEST_F(PeerOrderBookTest, CancelAllCancelsTheAccountsOpenOrders) {
    Place("m2501", "1", "1", "3000.000", "1");
    Place("SR2501", "2", "1", "5800.000", "1");
    EXPECT_EQ(peer.AnswerFor(Order(1059, {{"check_type", "A"}})).returnCode, 0);
    for (const auto& entrust : peer.Orders().Entrusts("80001")) {
        EXPECT_EQ(entrust.status, '6') << entrust.entrustNo;
    }
}

} // namespace
