/*
 * Checks how an answer finds its handler by function number and which outcome text it produces. A
 * packet with one row is built, opened by a reader and dispatched to an object that records what
 * it is told. ReportsOnly keeps the default reporting and collects the messages, whereas
 * RecordingAnswers shows which handler data arrived.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "AgentFakes.h"
#include "BizPacket.h"
#include "uRCTradeProc.h"

namespace {

std::string ProcessAnswer(const std::vector<std::string>& fields,
                          const std::vector<std::string>& row) {
    return AnswerPacket(fields, {row});
}

std::unique_ptr<TBizUnpacker> Reader(const std::string& body) {
    auto reader = CreateBizUnpacker(body.data(), body.size());
    reader->Open(body.data(), body.size());
    return reader;
}

// Every handler reports through the default outcome table unless a test overrides it.
class ReportsOnly : public AgentAnswerReports {
public:
    // Level and text of each report in order; level 1 is a success and 0 a refusal.
    std::vector<std::pair<int, std::string>> messages;
    void ShowHostMessage(int level, const std::string& text) override {
        messages.emplace_back(level, text);
    }
};

TEST(AgentDispatcher, EachFunctionReachesItsOwnHandler) {
    // One body serves all functions, so it holds the fields the longer outcome texts draw on;
    // extra fields do no harm to the others.
    const std::string body =
        ProcessAnswer({"entrust_no", "batch_no", "total_count", "rowcount", "send_count"},
                      {"1234", "501", "4", "3", "2"});
    // A handler added or removed changes this number, which has to be adjusted along with the
    // table.
    ASSERT_EQ(TProcessRecvData::HandledFunctions().size(), 27u);
    for (const int function : TProcessRecvData::HandledFunctions()) {
        ReportsOnly handlers;
        const auto reader = Reader(body);
        TProcessRecvData::DispatchAnswer(handlers, function, 0, *reader, 0, "09:00:00 000 ->");
        // A second reader over the same bytes, so that what the dispatch has already read cannot
        // influence the expected text.
        const auto expected = Reader(body);
        const std::string text = AgentAnswerReports::OutcomeText(function, *expected, 0);
        // An empty text means silence, not an empty message; 1058 is such a function when it
        // succeeds, as the table in the next test shows.
        if (text.empty()) {
            EXPECT_TRUE(handlers.messages.empty()) << function;
            continue;
        }
        ASSERT_EQ(handlers.messages.size(), 1u) << function;
        EXPECT_EQ(handlers.messages[0], std::make_pair(1, text)) << function;
    }
}

TEST(AgentDispatcher, OutcomeTextsOfSuccessAndRefusal) {
    struct Case {
        int function;
        int returnCode;
        std::vector<std::string> fields;
        std::vector<std::string> row;
        const char* text;
    };
    // Values are trimmed, so \" 501 \" appears as 501. For 1061 the clause with the new batch
    // number appears only for a real number: with batch_no missing or 0 it is left out, with 502
    // it is added.
    const Case cases[] = {
        {1026, 0, {"batch_no"}, {" 501 "}, "代理委托下单成功！委托批号：501"},
        {1004, 0, {"entrust_no"}, {"1234"}, "委托指令已发出！委托号：1234"},
        {1017, 0, {"error_no"}, {"0"}, "获取代理小组信息成功！"},
        {1026,
         2,
         {"error_no", "error_info"},
         {"-304", " 可用资金不足 "},
         "代理委托下单失败：可用资金不足"},
        {1058, 2, {"error_no", "error_info"}, {"-52", "交易密码错误"}, "交易密码错误"},
        {1058, 0, {"branch_no"}, {"12"}, ""},
        {1062,
         0,
         {"batch_no", "entrust_no"},
         {"501", "1240"},
         "[代理委托|撤单改价]下单成功！委托批号：501 委托号：1240"},
        {1061,
         0,
         {"batch_no", "total_count", "rowcount", "send_count"},
         {"0", "4", "3", "2"},
         "代理委托撤单改价返回成功：共有4笔可撤委托，撤销其中3笔，发送新委托2笔,详情请通过委托挂单"
         "或者委托查询页面查询"},
        {1061,
         0,
         {"total_count", "rowcount", "send_count"},
         {"4", "0", "0"},
         "代理委托撤单改价返回成功：共有4笔可撤委托，撤销其中0笔，发送新委托0笔,详情请通过委托挂单"
         "或者委托查询页面查询"},
        {1061,
         0,
         {"batch_no", "total_count", "rowcount", "send_count"},
         {"502", "4", "3", "2"},
         "代理委托撤单改价返回成功：共有4笔可撤委托，撤销其中3笔，发送新委托2笔，新委托批号:502,"
         "详情请通过委托挂单或者委托查询页面查询"},
        {1521, 2, {"error_no", "error_info"}, {"-1", "无帐单"}, "『查询帐单』失败：无帐单"},
    };
    for (const Case& c : cases) {
        const auto reader = Reader(ProcessAnswer(c.fields, c.row));
        // A refusal is made of the function's own prefix and error_info, without error_no; 1058
        // has no prefix and shows error_info alone.
        EXPECT_EQ(AgentAnswerReports::OutcomeText(c.function, *reader, c.returnCode), c.text)
            << c.function;
    }
}

TEST(AgentDispatcher, ARefusalIsReportedAtLevelZero) {
    ReportsOnly handlers;
    const auto reader = Reader(ProcessAnswer({"error_no", "error_info"}, {"-84", "小组不存在"}));
    TProcessRecvData::DispatchAnswer(handlers, 1019, 2, *reader, 0, "");
    ASSERT_EQ(handlers.messages.size(), 1u);
    EXPECT_EQ(handlers.messages[0], std::make_pair(0, std::string("修改代理小组失败：小组不存在")));
}

// The same marker, 4711, is passed with both answers. 1062 hands it on, while 1004 has to see 0,
// so that an ordinary order is not taken for a replacement.
TEST(AgentDispatcher, OnlyTheReplacementOrderSeesTheMarker) {
    RecordingAnswers handlers;
    const std::string body = ProcessAnswer({"entrust_no"}, {"9"});
    TProcessRecvData::DispatchAnswer(handlers, 1062, 0, *Reader(body), 4711, "");
    TProcessRecvData::DispatchAnswer(handlers, 1004, 0, *Reader(body), 4711, "");
    ASSERT_EQ(handlers.taken.size(), 2u);
    EXPECT_EQ(handlers.taken[0].marker, 4711);
    EXPECT_EQ(handlers.taken[1].marker, 0);
}

TEST(AgentDispatcher, AFunctionWithoutHandlerIsDropped) {
    RecordingAnswers handlers;
    const std::string body = ProcessAnswer({"entrust_no"}, {"9"});
    // 1060 lies right beside the handled 1061, so a lookup by range instead of by exact number
    // would fail here.
    for (const int function : {1525, -2021, 0, 1060})
        TProcessRecvData::DispatchAnswer(handlers, function, 0, *Reader(body), 0, "");
    EXPECT_TRUE(handlers.taken.empty());
    EXPECT_TRUE(handlers.messages.empty());
}

} // namespace
