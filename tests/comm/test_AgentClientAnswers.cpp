/*
 * Sends one-row answers for functions 1063, 1064 and 1065 through TProcessRecvData::DispatchAnswer
 * into a recording host. A success must reload the proxy group once and report with kind 1; a
 * refusal must report with kind 0 and reload nothing. AnswerBuilder packs each row into a real
 * body, so the unpacker takes part as well.
 */
#include <string>

#include <gtest/gtest.h>

#include "AnswerBuilder.h"
#include "FakeCommHost.h"
#include "TProcessRecvData.h"

namespace {

TEST(AgentClientAnswers, AcceptedChangesRefillTheListThenSaySo) {
    struct Case {
        int function;
        const char* success;
    };
    const Case cases[] = {
        {1063, "设置关联小组成功！"},
        {1064, "增加关联小组账号成功！"},
        {1065, "删除关联小组账号成功！"},
    };
    for (const Case& c : cases) {
        // A fresh host for each case, because the reload count and the message list are checked as
        // totals.
        FakeCommHost host;
        const auto reader = AnswerBuilder({"error_no"}).Row({"0"}).Reader();
        TProcessRecvData::DispatchAnswer(AnswerSide::Of(host), c.function, 0, std::string(),
                                         *reader);
        EXPECT_EQ(host.proxyGroupReloads, 1) << c.function;
        ASSERT_EQ(host.returnMessages.size(), 1u);
        EXPECT_EQ(host.returnMessages[0], std::make_pair(1, QString::fromUtf8(c.success)));
    }
}

TEST(AgentClientAnswers, ARefusalNamesTheErrorAndLeavesTheListAlone) {
    struct Case {
        int function;
        const char* text;
    };
    const Case cases[] = {
        {1063, "设置关联小组失败！资产账号已存在"},
        {1064, "增加关联小组账号失败！资产账号已存在"},
        {1065, "删除关联小组账号失败！资产账号已存在"},
    };
    for (const Case& c : cases) {
        FakeCommHost host;
        // The blanks around the text must be gone from the line: " 资产账号已存在 " follows the prefix as
        // "资产账号已存在", and the -81 is not shown.
        const auto reader =
            AnswerBuilder({"error_no", "error_info"}).Row({"-81", " 资产账号已存在 "}).Reader();
        TProcessRecvData::DispatchAnswer(AnswerSide::Of(host), c.function, 2, std::string(),
                                         *reader);
        EXPECT_EQ(host.proxyGroupReloads, 0);
        ASSERT_EQ(host.returnMessages.size(), 1u);
        EXPECT_EQ(host.returnMessages[0], std::make_pair(0, QString::fromUtf8(c.text)));
    }
}

} // namespace
