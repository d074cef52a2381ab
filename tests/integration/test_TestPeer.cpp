/*
 * Checks the answers of a test broker peer, asked directly through AnswerFor() with no link
 * between, and the loading of its data file. One helper builds a margin request and another opens
 * an answer's packed body for reading. The peer tests each load the default data file and make
 * their own peer from it, so they share no state. Their expected figures come from that file, so a
 * change to its contracts, clock offsets or account can break them.
 */
#include <map>
#include <string>

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "AnswerBuilder.h"
#include "PeerCheckField.h"
#include "TestPeer.h"

namespace {

// An empty position asks for the first page, and a later page is asked for with the
// futu_position_str of the last row received. The page size goes in as text, like every field of a
// request.
TestPeer::Request MarginRequest(const std::string& position, const std::string& rows) {
    TestPeer::Request request;
    request.functionNo = 1510;
    request.fields = {{"fund_account", "80001"},
                      {"password", "111111"},
                      {"request_num", rows},
                      {"futu_position_str", position},
                      {"check_field", peerCheckField("20240105")}};
    return request;
}

std::unique_ptr<TBizUnpacker> Open(const std::string& body) {
    auto reader = CreateBizUnpacker(body.data(), body.size());
    reader->Open(body.data(), body.size());
    return reader;
}

TEST(TestPeerBook, MarginPagesFollowThePositionText) {
    const auto data = PeerData::Load(PeerData::DefaultFile());
    ASSERT_TRUE(data);
    ASSERT_EQ(data->contracts.size(), 8u);
    TestPeer peer(*data);
    std::string position;
    std::vector<int> pageSizes;
    std::vector<std::string> codes;
    // At 3 rows a page the 8 contracts need three requests; the bound of 5 ends the loop if the
    // position text ever stops moving on.
    for (int page = 0; page < 5; ++page) {
        const TestPeer::Answer answer = peer.AnswerFor(MarginRequest(position, "3"));
        ASSERT_EQ(answer.returnCode, 0);
        const auto reader = Open(answer.body);
        pageSizes.push_back(reader->GetRecordCount());
        for (; !reader->Eof(); reader->Next()) {
            codes.push_back(reader->GetField(std::string_view("contract_code"))->AsString());
            // Overwritten at each row, so after the page it holds the last row's text, which the
            // next request sends.
            position = reader->GetField(std::string_view("futu_position_str"))->AsString();
        }
        // A page shorter than asked for is the last one: the sizes run 3, 3, 2, and 2 < 3 ends the
        // loop.
        if (reader->GetRecordCount() < 3) {
            break;
        }
    }
    EXPECT_EQ(pageSizes, (std::vector<int>{3, 3, 2}));
    EXPECT_EQ(codes.size(), 8u);
    EXPECT_EQ(codes.front(), "SR2501");
    EXPECT_EQ(codes.back(), "T2503");
}

// The exchange clocks of one answer: "HHMMsssss" each, all read at one moment, apart by
// the offsets of the data file (F2 60 s ahead, F3 120 s behind, F4 sent 500 ms early).
TEST(TestPeerBook, ExchangeClocksAreNineDigitsApartByTheirOffsets) {
    const auto data = PeerData::Load(PeerData::DefaultFile());
    ASSERT_TRUE(data);
    TestPeer peer(*data);
    TestPeer::Request request;
    request.functionNo = 1528;
    request.fields = {{"fund_account", "80001"},
                      {"password", "111111"},
                      {"check_field", peerCheckField("20240105")}};
    const TestPeer::Answer answer = peer.AnswerFor(request);
    ASSERT_EQ(answer.returnCode, 0);
    const auto reader = Open(answer.body);
    std::map<std::string, long long> clocks;
    for (; !reader->Eof(); reader->Next()) {
        const std::string text = reader->GetField(std::string_view("curr_time"))->AsString();
        ASSERT_EQ(text.size(), 9u) << text;
        ASSERT_EQ(text.find_first_not_of("0123456789"), std::string::npos) << text;
        const long long hours = std::stoll(text.substr(0, 2));
        const long long minutes = std::stoll(text.substr(2, 2));
        // The last five digits are seconds and milliseconds in one number: 093015250 is 9 h, 30
        // min and 15250 ms.
        const long long millis = std::stoll(text.substr(4));
        ASSERT_LT(hours, 24) << text;
        ASSERT_LT(minutes, 60) << text;
        ASSERT_LT(millis, 60000) << text;
        clocks[reader->GetField(std::string_view("futu_exch_type"))->AsString()] =
            (hours * 60 + minutes) * 60000 + millis;
    }
    ASSERT_EQ(clocks.size(), 4u);
    const long long day = 24LL * 3600 * 1000;
    const auto apart = [&](const char* exchange) {
        // Taken round the clock, so midnight between two clocks does no harm: F1 at 23:59:30 and
        // F2 at 00:00:30 differ by -86340000, which becomes 60000. A clock behind F1 comes out as
        // a day less its lag, so 120 s behind gives 86280000.
        return ((clocks[exchange] - clocks["F1"]) % day + day) % day;
    };
    EXPECT_EQ(apart("F2"), 60000);
    EXPECT_EQ(apart("F3"), day - 120000);
    EXPECT_EQ(apart("F4"), day - 500);
}

TEST(TestPeerBook, RefusesWithErrorNoAndInfo) {
    const auto data = PeerData::Load(PeerData::DefaultFile());
    ASSERT_TRUE(data);
    TestPeer peer(*data);
    struct Case {
        const char* name;
        TestPeer::Request request;
        std::string errorNo;
    };
    // Each bad request is the valid one with a single value changed, so the error number can only
    // answer to that value.
    TestPeer::Request badCheck = MarginRequest("", "200");
    badCheck.fields["check_field"] = "0000";
    TestPeer::Request badPassword = MarginRequest("", "200");
    badPassword.fields["password"] = "x";
    TestPeer::Request unknown = MarginRequest("", "200");
    unknown.functionNo = 4242;
    TestPeer::Request noAccount = MarginRequest("", "200");
    noAccount.fields["fund_account"] = "1";
    const Case cases[] = {
        {"check value", badCheck, "-60"},
        {"password", badPassword, "-52"},
        {"function", unknown, "-1"},
        {"account", noAccount, "-51"},
    };
    for (const Case& c : cases) {
        const TestPeer::Answer answer = peer.AnswerFor(c.request);
        EXPECT_EQ(answer.returnCode, TestPeer::BusinessRefusal) << c.name;
        const auto reader = Open(answer.body);
        EXPECT_EQ(reader->GetField(std::string_view("error_no"))->AsString(), c.errorNo) << c.name;
        EXPECT_FALSE(reader->GetField(std::string_view("error_info"))->AsString().empty())
            << c.name;
    }
}

TEST(PeerDataFile, MalformedOrMissingFileIsRefused) {
    QTemporaryDir folder;
    const QString name = folder.filePath("broker.txt");
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("trading_date|20240105|20240104\naccount|80001|too|few\n");
    // Closing writes out what QFile still buffers; Load() would otherwise find an empty or partial
    // file.
    file.close();
    EXPECT_FALSE(PeerData::Load(name));
    EXPECT_FALSE(PeerData::Load(folder.filePath("missing.txt")));
}

} // namespace
