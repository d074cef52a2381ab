#include <QFile>
#include <QTemporaryDir>
#include <string>

#include <gtest/gtest.h>

#include "AnswerBuilder.h"
#include "TestPeer.h"

namespace {

std::string ValidCheck(const std::string& date) {
    std::string check = "02";
    for (const char c : date) {
        check += std::string("00") + c;
    }
    return check + "7";
}

TestPeer::Request MarginRequest(const std::string& position, const std::string& rows) {
    TestPeer::Request request;
    request.functionNo = 1510;
    request.fields = {{"fund_account", "80001"},
                      {"password", "111111"},
                      {"request_num", rows},
                      {"futu_position_str", position},
                      {"check_field", ValidCheck("20240105")}};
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
    for (int page = 0; page < 5; ++page) {
        const TestPeer::Answer answer = peer.AnswerFor(MarginRequest(position, "3"));
        ASSERT_EQ(answer.returnCode, 0);
        const auto reader = Open(answer.body);
        pageSizes.push_back(reader->GetRecordCount());
        for (; !reader->Eof(); reader->Next()) {
            codes.push_back(reader->GetField(std::string_view("contract_code"))->AsString());
            position = reader->GetField(std::string_view("futu_position_str"))->AsString();
        }
        if (reader->GetRecordCount() < 3) {
            break;
        }
    }
    EXPECT_EQ(pageSizes, (std::vector<int>{3, 3, 2}));
    EXPECT_EQ(codes.size(), 8u);
    EXPECT_EQ(codes.front(), "SR2501");
    EXPECT_EQ(codes.back(), "T2503");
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
    file.close();
    EXPECT_FALSE(PeerData::Load(name));
    EXPECT_FALSE(PeerData::Load(folder.filePath("missing.txt")));
}

} // namespace
