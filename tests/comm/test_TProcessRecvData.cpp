/*
 * Feeds server answers to TProcessRecvData::DispatchAnswer and checks what reaches the
 * application. An AnswerBuilder makes the rows, the function number selects the handler, and a
 * FakeCommHost records stored operator fields, posted window messages, user messages and follow-up
 * queries. Most tests send a success and a refusal, because handlers differ in what they still do
 * after a failure. The margin file, the account folder and the password kit are tested here too;
 * the kit tests change the global program folder and restore it afterwards.
 */
#include <string>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "AnswerBuilder.h"
#include "AppPaths.h"
#include "Cl_crypt32.h"
#include "FakeCommHost.h"
#include "FixedText.h"
#include "GbkText.h"
#include "TAccountFolder.h"
#include "TBailInfoFile.h"
#include "TProcessRecvData.h"
#include "WindowMessageIds.h"

namespace {

using Posted = FakeCommHost::Posted;

// The one fake host stands in for everything a handler may talk to. Dispatch finishes before this
// returns, so a test can inspect the host at once, and several calls on one host act like
// successive answers in a session.
void ProcessDispatch(FakeCommHost& host, int functionNo, int returnCode,
                     const AnswerBuilder& answer) {
    const auto reader = answer.Reader();
    TProcessRecvData::DispatchAnswer(AnswerSide::Of(host), functionNo, returnCode, std::string(),
                                     *reader);
}

// The returned builder is constructed before the temporary dies at the end of the statement, so
// nothing refers to a destroyed object.
AnswerBuilder ProcessRefusal(const std::string& errorNo, const std::string& errorInfo) {
    return std::move(AnswerBuilder({"error_no", "error_info"}).Row({errorNo, errorInfo}));
}

// Account, name, branch and risk text carry blanks on purpose, to show which fields get trimmed.
// Rights and client id are parameters because the tests vary them.
AnswerBuilder LoginAnswer(const std::string& rights, const std::string& clientId) {
    return std::move(
        AnswerBuilder({"fund_account", "client_name", "tabconfirm_flag", "branch_no", "init_date",
                       "last_date", "client_rights", "client_id", "risk_info"})
            .Row({" 80001 ", " 张三 ", "1", " 12 ", "20240105", "20240104", rights, clientId,
                  " S "}));
}

TEST(LoginAnswer, SuccessStoresTheOperatorAndPostsAccepted) {
    FakeCommHost host;
    host.userInfo.windowHandle = 4242;
    // The client id has 30 characters but only the first 20 are kept, up to the letter T.
    ProcessDispatch(host, 200, 0, LoginAnswer("1578M", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"));

    EXPECT_TRUE(host.loggedIn);
    EXPECT_EQ(host.OperatorText(OperatorField::FundAccount), "80001");
    EXPECT_EQ(host.OperatorText(OperatorField::ClientName), "张三");
    EXPECT_EQ(host.OperatorText(OperatorField::TabConfirmFlag), "1");
    EXPECT_EQ(host.OperatorText(OperatorField::BranchNo), "12");
    EXPECT_EQ(host.OperatorText(OperatorField::InitDate), "20240105");
    EXPECT_EQ(host.OperatorText(OperatorField::LastDate), "20240104");
    // Unlike the name and the branch, the risk text keeps its blanks.
    EXPECT_EQ(host.OperatorText(OperatorField::RiskInfo), " S ");
    EXPECT_TRUE(host.OperatorFlagSet(OperatorFlag::BillConfirmRequired));
    EXPECT_EQ(std::string(host.userInfo.clientId), "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(std::string(host.userInfo.fundAccount), "80001");

    // The check value hides the trading date's digits after the groups of d digits.
    const std::string check = host.checkValue;
    ASSERT_GE(check.size(), 2u);
    // The second character gives the group length d. With d = 2, the date digits stand at
    // positions 4, 7, 10 and so on up to 25, one after each group of two filler digits. The length
    // assertion inside the loop stops the test before an index runs past the end.
    const int d = check[1] - '0';
    ASSERT_GE(d, 2);
    for (std::size_t k = 1; k <= 8; ++k) {
        ASSERT_LT(1 + k * (d + 1), check.size());
        EXPECT_EQ(check[1 + k * (d + 1)], std::string("20240105")[k - 1]) << check;
    }
    EXPECT_EQ(host.TakePosted(), (std::vector<Posted>{{4242, MsgLoginResult, 0x5A17, 0}}));
}

TEST(LoginAnswer, RightLettersSetTheirFlagsOnly) {
    struct Case {
        const char* rights;
        std::vector<OperatorFlag> set;
    };
    // Lists the flags that come from right letters. BillConfirmRequired is absent, being covered
    // by the success test above. Each flag here is set by exactly one of the cases below, so every
    // one is seen both on and off.
    const std::vector<OperatorFlag> all = {
        OperatorFlag::BankTransferRight,    OperatorFlag::QuoteRight,
        OperatorFlag::CertificateRequired,  OperatorFlag::AgentRight,
        OperatorFlag::GeneralEntrustRight,  OperatorFlag::UnifiedAuthRight,
        OperatorFlag::BatchOrderRight,      OperatorFlag::ConditionClientRight,
        OperatorFlag::ServerConditionRight, OperatorFlag::OpenWithoutBillRight};
    // Three letters in "xR-" set only two flags, so a character without a right must be passed
    // over without disturbing the rest.
    const Case cases[] = {
        {"1578M",
         {OperatorFlag::AgentRight, OperatorFlag::GeneralEntrustRight,
          OperatorFlag::BankTransferRight, OperatorFlag::QuoteRight,
          OperatorFlag::CertificateRequired}},
        {"", {}},
        {"xR-", {OperatorFlag::UnifiedAuthRight, OperatorFlag::OpenWithoutBillRight}},
        {"346",
         {OperatorFlag::ConditionClientRight, OperatorFlag::ServerConditionRight,
          OperatorFlag::BatchOrderRight}},
    };
    for (const Case& c : cases) {
        FakeCommHost host;
        ProcessDispatch(host, 200, 0, LoginAnswer(c.rights, "C1"));
        for (const OperatorFlag flag : all) {
            const bool expected = std::find(c.set.begin(), c.set.end(), flag) != c.set.end();
            EXPECT_EQ(host.OperatorFlagSet(flag), expected)
                << c.rights << " flag " << static_cast<int>(flag);
        }
    }
}

TEST(LoginAnswer, RefusalKeepsTheOperatorAndPostsRefused) {
    FakeCommHost host;
    host.userInfo.windowHandle = 77;
    ProcessDispatch(host, 200, 3, ProcessRefusal("1001", " 密码错误 "));
    EXPECT_FALSE(host.loggedIn);
    // The refusal text is stored with its blanks, whereas the messages built for other functions
    // are trimmed.
    EXPECT_EQ(host.loginError, QStringLiteral(" 密码错误 "));
    // The test never set an account or a check value: these are the fake's starting values, so
    // finding them unchanged proves that a refusal overwrites nothing.
    EXPECT_EQ(host.OperatorText(OperatorField::FundAccount), "80001");
    EXPECT_EQ(host.checkValue, "8249560317");
    // The last value is 0 for an accepted login and -1 for a refused one, whatever the return code
    // was (3 here).
    EXPECT_EQ(host.TakePosted(), (std::vector<Posted>{{77, MsgLoginResult, 0x5A17, -1}}));
}

// A well-formed login answer is sent under numbers that have no handler. If dispatch fell back to
// some other handler, a login, a post or a message would show up.
TEST(Dispatcher, FunctionOutsideTheTableDoesNothing) {
    for (const int function : {1017, 1058, 0, 999999}) {
        FakeCommHost host;
        ProcessDispatch(host, function, 0, LoginAnswer("1", "C"));
        EXPECT_FALSE(host.loggedIn);
        EXPECT_TRUE(host.TakePosted().empty());
        EXPECT_TRUE(host.returnMessages.empty());
    }
}

TEST(Dispatcher, FailureTextIsPrefixAndErrorInfoOrErrorNo) {
    // The text uses the trimmed error_info, and only when that is empty the error_no, so the
    // second case ends in -61. Angle brackets go through unescaped, so whoever displays the
    // message has to treat it as plain text.
    const std::pair<AnswerBuilder, QString> cases[] = {
        {ProcessRefusal("-61", " 系统忙 "), QStringLiteral("『查询交易编码』失败：系统忙")},
        {ProcessRefusal("-61", ""), QStringLiteral("『查询交易编码』失败：-61")},
        {ProcessRefusal("", "<b>bold</b>"), QStringLiteral("『查询交易编码』失败：<b>bold</b>")},
    };
    for (const auto& [answer, text] : cases) {
        FakeCommHost host;
        ProcessDispatch(host, 1500, 5, answer);
        ASSERT_EQ(host.returnMessages.size(), 1u);
        EXPECT_EQ(host.returnMessages[0], std::make_pair(0, text));
        EXPECT_TRUE(host.tradingCodes.empty());
    }
}

// Four rows go in and three come out in their original order. The F4 row is kept although its
// main_flag is 0, F2 and F3 are kept because theirs is 1, and the F1 row is dropped.
TEST(TradingCodeAnswer, TakesFinancialRowsAlwaysOthersOnlyMain) {
    FakeCommHost host;
    ProcessDispatch(host, 1500, 0,
                    AnswerBuilder({"futu_exch_type", "seat_no", "futures_account", "futures_rights",
                                   "futures_restricts", "main_flag"})
                        .Row({"F1", "S1", "ZZ01", "r", "", "0"})
                        .Row({"F2", "S2", " DL02 ", "rw", "x", "1"})
                        .Row({"F4", "S4", "CF04", "", "", "0"})
                        .Row({"F3", "S3333333", "SH0123456789ABC", "", "", "1"}));
    // Asserted rather than expected, because the lines below index the list and would read beyond
    // it if rows were missing.
    ASSERT_EQ(host.tradingCodes.size(), 3u);
    EXPECT_STREQ(host.tradingCodes[0].exchange, "F2");
    EXPECT_STREQ(host.tradingCodes[0].futuresAccount, "DL02");
    EXPECT_STREQ(host.tradingCodes[0].futuresRestricts, "x");
    EXPECT_STREQ(host.tradingCodes[1].exchange, "F4");
    // Cut to the width less one, NUL-terminated.
    EXPECT_STREQ(host.tradingCodes[2].seatNo, "S3333");
    EXPECT_STREQ(host.tradingCodes[2].futuresAccount, "SH0123456789");
}

// Builds a page with consecutive contracts and position texts: first = 0 and i = 199 give cu1199
// and " pos199 ". The blanks around the position must be gone when it is used for the next query.
AnswerBuilder MarginPage(int rows, int first = 0) {
    AnswerBuilder page({"futu_exch_type", "contract_code", "contract_name", "amount_per_hand",
                        "futu_price_step", "hold_unit", "limited_amount", "open_bail_ratio",
                        "drop_unit", "futu_position_str"});
    for (int i = 0; i < rows; ++i) {
        page.Row({"F3", "cu" + std::to_string(1000 + first + i), "铜", "5", "10", "1", "500",
                  "0.08", "1", " pos" + std::to_string(first + i) + " "});
    }
    return page;
}

// 200 rows count as a full page, so the handler cannot know whether more follow and asks again
// from pos199. The empty page that comes back adds no lines and leads to the closing "e". Both
// answers go to one host because the lines accumulate across pages.
TEST(MarginAnswer, FullPageAsksForTheNextFromTheLastPosition) {
    FakeCommHost host;
    ProcessDispatch(host, 1510, 0, MarginPage(200));
    EXPECT_EQ(host.marginLines.size(), 200u);
    EXPECT_EQ(host.marginLines[0], "F3,cu1000,铜,5,10,1,500,8%,1,0");
    EXPECT_EQ(host.marginQueries, std::vector<std::string>{"pos199"});
    ProcessDispatch(host, 1510, 0, MarginPage(0));
    EXPECT_EQ(host.marginLines.size(), 200u);
    EXPECT_EQ(host.marginQueries, (std::vector<std::string>{"pos199", "e"}));
}

// Three rows are fewer than a page, so "e" follows immediately. A refusal records neither a query
// nor a line and only reports the message.
TEST(MarginAnswer, ShortPageEndsAndFailureEndsWithoutQuery) {
    FakeCommHost host;
    ProcessDispatch(host, 1510, 0, MarginPage(3));
    EXPECT_EQ(host.marginQueries, std::vector<std::string>{"e"});
    FakeCommHost refused;
    ProcessDispatch(refused, 1510, 7, ProcessRefusal("9", "无权限"));
    EXPECT_TRUE(refused.marginQueries.empty());
    EXPECT_TRUE(refused.marginLines.empty());
    ASSERT_EQ(refused.returnMessages.size(), 1u);
    EXPECT_EQ(refused.returnMessages[0].second,
              QStringLiteral("『查询合约保证金信息』失败：无权限"));
}

TEST(BailInfoLine, FieldsAsTheFileHoldsThem) {
    struct Case {
        std::vector<std::string> row;
        std::string line;
    };
    // The ratio becomes a percentage with at most 15 significant digits, so 0.08 gives 8% and the
    // long fraction 12.3456789012346%. A price step of 0.0005 is rounded to 0.001, text that is no
    // number becomes 0, and -0.0001 is written as 0 without a sign. Commas inside a text turn into
    // blanks, since a comma would split the column. Blanks around exchange and name are removed,
    // but the contract code keeps its trailing one. The last column depends on the exchange: 1 for
    // F1, 3 for F4 and 0 for F2 and F3.
    const Case cases[] = {
        {{"F3", "cu1001", "铜1001", "5", "10", "1", "500", "0.08", "1"},
         "F3,cu1001,铜1001,5,10,1,500,8%,1,0"},
        {{" F1 ", "SR001 ", " 白糖 ", "10", "0.2", "1", "1000", "0.05", "1"},
         "F1,SR001 ,白糖,10,0.2,1,1000,5%,1,1"},
        {{"F2", "m1", "豆粕", "10", "5", "2.5", "0", "0.123456789012345678", "1"},
         "F2,m1,豆粕,10,5,2.5,0,12.3456789012346%,1,0"},
        {{"F4", "IF1", "沪深300", "300", "0.0005", "1", "20", "0.15", "1"},
         "F4,IF1,沪深300,300,0.001,1,20,15%,1,3"},
        {{"F3", "a,b", "名,称\r\n", "5", "1", "1", "1", "0.1", "1"},
         "F3,a b,名 称,5,1,1,1,10%,1,0"},
        {{"F3", "x", "y", "5", "abc", "", "-0.0001", "0", "1"}, "F3,x,y,5,0,0,0,0%,1,0"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> row = c.row;
        const auto reader = AnswerBuilder({"futu_exch_type", "contract_code", "contract_name",
                                           "amount_per_hand", "futu_price_step", "hold_unit",
                                           "limited_amount", "open_bail_ratio", "drop_unit"})
                                .Row(row)
                                .Reader();
        EXPECT_EQ(TBailInfoFile::LineOf(*reader), c.line);
    }
}

TEST(BailInfoFile, WritesGbkLinesWithCrLfReplacingTheFile) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile old(QDir(folder.path()).filePath("BailInfo.csv"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // The old text is meant to be replaced completely; if the file were not truncated, any part
    // reaching past the new lines would show up in the exact comparison.
    old.write("old content that is longer than the new one\r\n");
    // Closing flushes the old text to disk before the code under test opens the same path.
    old.close();
    ASSERT_TRUE(TBailInfoFile::Write(
        folder.path(), {"F3,cu1001,铜1001,5,10,1,500,8%,1,0", "F1,a,b,1,1,1,1,1%,1,0"}));
    QFile file(QDir(folder.path()).filePath("BailInfo.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The bytes CD AD are the GBK form of the character in the name. The literal is split after
    // them because a hex escape takes in every hex digit that follows, and would otherwise swallow
    // the 1001.
    EXPECT_EQ(file.readAll().toStdString(), "F3,cu1001,\xCD\xAD"
                                            "1001,5,10,1,500,8%,1,0\r\nF1,a,b,1,1,1,1,1%,1,0\r\n");
}

TEST(ExchangeTimeAnswer, OffsetsPerExchangeAndUnknownIgnored) {
    FakeCommHost host;
    // Half past nine and 15 seconds, which is 34,215,000 ms after midnight.
    host.localMs = ((9 * 60 + 30) * 60 + 15) * 1000;
    // The offset is server time plus futu_diff_time minus local time. F1 is 250 ms ahead. F4 sends
    // only eight digits, read as 9:30:16.000, so 1000 - 500 gives 500. F2 at midnight gives
    // -34,215,000, which is less than half a day and stays as it is. F5 gets no entry.
    ProcessDispatch(host, 1528, 0,
                    AnswerBuilder({"futu_exch_type", "curr_time", "futu_diff_time"})
                        .Row({"F1", "093015250", "0"})
                        .Row({"F4", "93016000", "-500"})
                        .Row({"F5", "093015250", "0"})
                        .Row({"F2", "000000000", "0"}));
    EXPECT_EQ(host.clockOffsets,
              (std::map<int, std::int64_t>{{1, 250}, {4, 500}, {2, -host.localMs}}));
    FakeCommHost refused;
    ProcessDispatch(refused, 1528, 2, ProcessRefusal("1", "x"));
    EXPECT_TRUE(refused.clockOffsets.empty());
    // A refused time query is silent: no offsets and no message to the user, unlike most other
    // refusals.
    EXPECT_TRUE(refused.returnMessages.empty());
}

// A raw difference of more than half a day is taken as a passed midnight. Local 86,399,990 against
// server 10 gives -86,399,980, and adding the 86,400,000 ms of a day makes it 20. The second case
// is the mirror image and gives -20; the third has equal clocks and must stay 0.
TEST(ExchangeTimeAnswer, ClocksReadAcrossMidnightAreMillisecondsApartNotADay) {
    const struct {
        int localMs;
        const char* serverTime;
        std::int64_t offset;
    } cases[] = {
        {86'399'990, "000000010", 20},
        {10, "235959990", -20},
        {86'399'990, "235959990", 0},
    };
    for (const auto& c : cases) {
        FakeCommHost host;
        host.localMs = c.localMs;
        ProcessDispatch(host, 1528, 0,
                        AnswerBuilder({"futu_exch_type", "curr_time", "futu_diff_time"})
                            .Row({"F1", c.serverTime, "0"}));
        EXPECT_EQ(host.clockOffsets, (std::map<int, std::int64_t>{{1, c.offset}})) << c.serverTime;
    }
}

TEST(CfmmcKeyAnswer, WithoutAKeyTheKitIsNotAskedButTheSiteOpens) {
    // A blank key and a blank company each count as missing on their own. In all three cases the
    // operator fields stay empty, so no half-filled set of login data is left behind, and the bill
    // site is opened once all the same.
    const AnswerBuilder answers[] = {
        std::move(AnswerBuilder({"company_id", "cfmmc_key", "key_id"}).Row({"0001", "  ", "8"})),
        std::move(AnswerBuilder({"company_id", "cfmmc_key", "key_id"}).Row({"", "123456001", "8"})),
        // Does not decipher: treated as no key.
        std::move(AnswerBuilder({"company_id", "cfmmc_key", "key_id"}).Row({"0001", "12345", "8"})),
    };
    for (const AnswerBuilder& answer : answers) {
        FakeCommHost host;
        ProcessDispatch(host, 1532, 0, answer);
        EXPECT_EQ(host.OperatorText(OperatorField::CompanyId), "");
        EXPECT_EQ(host.OperatorText(OperatorField::KeyId), "");
        EXPECT_EQ(host.OperatorText(OperatorField::CfmmcPasswd), "");
        EXPECT_EQ(host.cfmmcBillOpens, std::vector<bool>{true});
    }
    // A refused key query still opens the site, but also reports the server's text.
    FakeCommHost refused;
    ProcessDispatch(refused, 1532, 4, ProcessRefusal("1", "无密钥"));
    EXPECT_EQ(refused.cfmmcBillOpens, std::vector<bool>{true});
    ASSERT_EQ(refused.returnMessages.size(), 1u);
    EXPECT_EQ(refused.returnMessages[0].second, QStringLiteral("『查询监控中心密钥』失败：无密钥"));
}

// Showing the messages and starting the bill query must happen exactly once for every outcome,
// including a refusal; the loop over the three hosts checks this. The ^ in the notice is stored as
// received and only the outer blanks go.
TEST(SystemMessageAnswer, LastDateNoticeAndAlwaysShowAndQueryBill) {
    FakeCommHost host;
    ProcessDispatch(host, 1016, 0,
                    AnswerBuilder({"last_date", "remark"}).Row({"20240103", " 通知^第二行 "}));
    EXPECT_EQ(host.OperatorText(OperatorField::LastDate), "20240103");
    EXPECT_EQ(host.OperatorText(OperatorField::SystemNotice), "通知^第二行");
    EXPECT_EQ(host.billDate, QDate(2024, 1, 3));

    FakeCommHost zero;
    zero.SetOperatorText(OperatorField::LastDate, "20231229");
    // A last_date of 0 means there is no new date: the stored one survives, and no bill date is
    // set from it either.
    ProcessDispatch(zero, 1016, 0, AnswerBuilder({"last_date", "remark"}).Row({"0", "n"}));
    EXPECT_EQ(zero.OperatorText(OperatorField::LastDate), "20231229");
    EXPECT_FALSE(zero.billDate.isValid());

    FakeCommHost refused;
    ProcessDispatch(refused, 1016, 9, ProcessRefusal("1", "x"));
    for (const FakeCommHost* h : {&host, &zero, &refused}) {
        EXPECT_EQ(h->systemMessageShows, 1);
        EXPECT_EQ(h->autoBillQueries, 1);
    }
    EXPECT_EQ(refused.OperatorText(OperatorField::SystemNotice), "");
}

TEST(ClientInfoAnswer, LastLoginFieldsWhateverTheReturnCode) {
    FakeCommHost host;
    // The return code 5 is a failure, yet the text is still split at its semicolons into address,
    // date and time. Adding a check of the return code to this handler would break the test.
    ProcessDispatch(host, 1060, 5,
                    AnswerBuilder({"last_login_info"}).Row({" 10.1.1.1;20240102;093000123 "}));
    EXPECT_EQ(host.OperatorText(OperatorField::LastLoginAddress), "10.1.1.1");
    EXPECT_EQ(host.OperatorText(OperatorField::LastLoginDate), "20240102");
    EXPECT_EQ(host.OperatorText(OperatorField::LastLoginTime), "093000123");
    EXPECT_EQ(host.systemMessageShows, 1);
    FakeCommHost empty;
    empty.SetOperatorText(OperatorField::LastLoginAddress, "keep");
    // A blank text must not wipe the values already stored, but the system messages are shown all
    // the same.
    ProcessDispatch(empty, 1060, 0, AnswerBuilder({"last_login_info"}).Row({"  "}));
    EXPECT_EQ(empty.OperatorText(OperatorField::LastLoginAddress), "keep");
    EXPECT_EQ(empty.systemMessageShows, 1);
}

TEST(IdentityAnswers, QueryStoresRemarkAndSetStoresThePendingText) {
    FakeCommHost host;
    ProcessDispatch(host, 1535, 0, AnswerBuilder({"remark"}).Row({" 暗号 "}));
    EXPECT_EQ(host.OperatorText(OperatorField::IdentityText), "暗号");
    EXPECT_EQ(host.systemMessageShows, 1);
    // The answer to function 1057 is not the source of the new text: the host keeps what the user
    // entered as pending, and success moves it into the operator field. The remark "ignored" is
    // there to catch a mix-up with function 1535, which does store the remark.
    host.pendingIdentity = "新暗号";
    ProcessDispatch(host, 1057, 0, AnswerBuilder({"remark"}).Row({"ignored"}));
    EXPECT_EQ(host.OperatorText(OperatorField::IdentityText), "新暗号");
    EXPECT_EQ(host.returnMessages.back(),
              std::make_pair(1, QStringLiteral("『设置预留验证信息』成功")));
    // After a refusal the previously accepted text remains. The first member of a message pair is
    // 1 for success and 0 for failure.
    ProcessDispatch(host, 1057, 2, ProcessRefusal("5", "太长"));
    EXPECT_EQ(host.OperatorText(OperatorField::IdentityText), "新暗号");
    EXPECT_EQ(host.returnMessages.back(),
              std::make_pair(0, QStringLiteral("『设置预留验证信息』失败：太长")));
}

// The return code decides between success and failure here. A password change reports its outcome
// either way, with the server's text on failure. An accepted fund password hides the prompt and
// triggers one refresh; a refused one leaves the prompt alone, so the count stays at 1, and only
// shows a message.
TEST(PasswordAnswers, ChangeAndFundCheck) {
    FakeCommHost host;
    ProcessDispatch(host, 201, 0, ProcessRefusal("", ""));
    ProcessDispatch(host, 201, 8, ProcessRefusal("8", "旧密码错"));
    EXPECT_EQ(host.passwordChanges, (std::vector<std::pair<bool, QString>>{
                                        {true, QString()}, {false, QStringLiteral("旧密码错")}}));
    ProcessDispatch(host, 1056, 0, ProcessRefusal("", ""));
    EXPECT_EQ(host.fundPassShown, std::vector<bool>{false});
    EXPECT_EQ(host.refreshClicks, 1);
    ProcessDispatch(host, 1056, 3, ProcessRefusal("3", "资金密码错"));
    EXPECT_EQ(host.fundPassShown.size(), 1u);
    EXPECT_EQ(host.returnMessages.back(),
              std::make_pair(0, QStringLiteral("『资金密码校验』失败：资金密码错")));
}

// The two listed error codes let the login continue, by posting the next step to the main window
// without reporting an error. Any other code stops it: nothing is posted, and the trimmed text is
// reported with the fatal flag set. The return code is 2 in both situations, so only error_no
// separates them.
TEST(UnionAuthAnswer, SkippableCodesGoOnOthersAreFatal) {
    for (const char* code : {"710043", "710217"}) {
        FakeCommHost host;
        ProcessDispatch(host, 719022, 2, ProcessRefusal(code, "x"));
        EXPECT_EQ(host.TakePosted(),
                  (std::vector<Posted>{{FakeCommHost::MainWindow, MsgLoginStep, 0x5A17, 0}}));
        EXPECT_TRUE(host.unionAuthErrors.empty());
    }
    FakeCommHost fatal;
    ProcessDispatch(fatal, 719022, 2, ProcessRefusal("710001", " 认证失败 "));
    EXPECT_TRUE(fatal.TakePosted().empty());
    EXPECT_EQ(fatal.unionAuthErrors,
              (std::vector<std::pair<QString, bool>>{{QStringLiteral("认证失败"), true}}));
    FakeCommHost ok;
    ProcessDispatch(ok, 719022, 0, AnswerBuilder({"auth_id"}).Row({"A1"}));
    EXPECT_EQ(ok.unionAuthAnswers, 1);
}

} // namespace

namespace {

// Points the program folder at the one named by the build, where the kit is expected. The folder
// is global to the process, so the old value is saved and put back after each test; TearDown also
// runs when an assertion has failed, which keeps later tests unaffected.
class CfmmcKitInProgramFolder : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = AppPaths::programFolder();
        AppPaths::setProgramFolder(QStringLiteral(VELONTRA_PROGRAM_DIR));
    }
    void TearDown() override { AppPaths::setProgramFolder(previous_); }

    // Encrypts the plain key, because the handler deciphers cfmmc_key before using it and treats a
    // value that does not decipher as no key.
    static AnswerBuilder KeyAnswer(const std::string& company, const std::string& plainKey,
                                   const std::string& keyId) {
        return std::move(AnswerBuilder({"company_id", "cfmmc_key", "key_id"})
                             .Row({company, EncryptText(plainKey), keyId}));
    }

private:
    QString previous_;
};

TEST_F(CfmmcKitInProgramFolder, KitPasswordStoredWithCompanyAndShiftedKeyId) {
    FakeCommHost host;
    FixedText::write(host.userInfo.fundAccount, "80001");
    ProcessDispatch(host, 1532, 0, KeyAnswer("0101234567890", "KEY-0101-ABCDEF", "43"));
    // The company is cut from 13 to 9 characters, and the key id 43 is stored as 10 rather than as
    // received.
    EXPECT_EQ(host.OperatorText(OperatorField::CompanyId), "010123456");
    EXPECT_EQ(host.OperatorText(OperatorField::KeyId), "10");
    const std::string password = host.OperatorText(OperatorField::CfmmcPasswd);
    // Only the form of the password is checked, 16 characters of uppercase hex, so the test does
    // not depend on the exact result of the kit.
    EXPECT_EQ(password.size(), 16u);
    EXPECT_EQ(password.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    EXPECT_EQ(host.cfmmcBillOpens, std::vector<bool>{true});

    // Another key gives another password: the key reached the kit.
    FakeCommHost other;
    FixedText::write(other.userInfo.fundAccount, "80001");
    // Account, company and key id are the same as before and only the last letter of the key
    // differs, so a different password can only come from the key.
    ProcessDispatch(other, 1532, 0, KeyAnswer("0101234567890", "KEY-0101-ABCDEG", "43"));
    EXPECT_NE(other.OperatorText(OperatorField::CfmmcPasswd), password);
}

TEST_F(CfmmcKitInProgramFolder, KitFailureOrMissingKitStoresNothing) {
    FakeCommHost refusedByKit;
    FixedText::write(refusedByKit.userInfo.fundAccount, "80001");
    // Here the kit is in place and the key id is -8; the other host below gets a valid id but no
    // kit. Both must end with empty fields and the site opened.
    ProcessDispatch(refusedByKit, 1532, 0, KeyAnswer("0101", "KEY", "-8"));
    FakeCommHost noKit;
    FixedText::write(noKit.userInfo.fundAccount, "80001");
    // Moves the program folder to a place without the kit, and must come after the first dispatch,
    // which needs the kit. The fixture restores the folder.
    AppPaths::setProgramFolder(QDir::tempPath());
    ProcessDispatch(noKit, 1532, 0, KeyAnswer("0101", "KEY", "8"));
    for (const FakeCommHost* host : {&refusedByKit, &noKit}) {
        EXPECT_EQ(host->OperatorText(OperatorField::CompanyId), "");
        EXPECT_EQ(host->OperatorText(OperatorField::CfmmcPasswd), "");
        EXPECT_EQ(host->cfmmcBillOpens, std::vector<bool>{true});
    }
}

// The account name becomes a directory name, so PathFor returns no path for anything that could
// lead elsewhere or is no plain name: separators of either kind, a colon, a control character, "."
// and "..", or an empty name. "a/../b" is refused as well, although it would resolve to a place
// inside the folder. Names with blanks around them are accepted and trimmed, and non-ASCII letters
// are allowed.
TEST(AccountFolder, OnlyAPlainNameInsideTheProgramFolder) {
    const std::pair<const char*, bool> names[] = {
        {"80001", true}, {" 80001 ", true}, {"张三01", true},    {"", false},
        {"..", false},   {"a/../b", false}, {"../80001", false}, {"a\\b", false},
        {"/etc", false}, {".", false},      {"a:b", false},      {"8000\n1", false},
    };
    for (const auto& [name, safe] : names) {
        const auto path =
            TAccountFolder::PathFor(QStringLiteral("/opt/velontra"), QString::fromUtf8(name));
        EXPECT_EQ(path.has_value(), safe) << name;
        if (path) {
            EXPECT_EQ(*path, QStringLiteral("/opt/velontra/") + QString::fromUtf8(name).trimmed());
        }
    }
}

} // namespace
