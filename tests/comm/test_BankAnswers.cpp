/*
 * Sends bank, booking and bill answers through TProcessRecvData::DispatchAnswer and checks what
 * they do to the main window and in which order. BankHost plays the window, its transfer page and
 * its booking window at once; its acting overrides append a short text to one event list, which
 * the tests compare with the expected one. A case makes a fresh host, sets the booking flags it
 * needs and calls Dispatch, which packs the answer and opens a reader on it. The return code given
 * to Dispatch decides between success and refusal here, even where the row's error_no says
 * otherwise.
 */
#include <string>
#include <vector>

#include <QStringList>
#include <gtest/gtest.h>

#include "AnswerBuilder.h"
#include "FakeCommHost.h"
#include "IBookingAnswerHost.h"
#include "ITransferAnswerHost.h"
#include "TProcessRecvData.h"

namespace {

// A main window with a transfer page and a booking window, logging in order what
// the answers do to its lines and windows.
class BankHost : public FakeCommHost, public ITransferAnswerHost, public IBookingAnswerHost {
public:
    // Both accessors return this same object, so calls made through either interface land in one
    // list and their order across windows can be compared.
    ITransferAnswerHost* TransferAnswerHost() override { return this; }
    IBookingAnswerHost* BookingAnswerHost() override { return this; }
    void ShowReturnMessage(int kind, const QString& text) override {
        // The base call keeps the fake's own record of messages going; the event adds the
        // message's place among the other calls. Kind 0 with an empty text is logged as "line0:".
        FakeCommHost::ShowReturnMessage(kind, text);
        events << QStringLiteral("line%1:%2").arg(kind).arg(text);
    }

    void clearTransferBanks() override { events << QStringLiteral("clear banks"); }
    void AddTransferBank(const QString& line) override { events << "bank " + line; }
    void AddBookingBank(const QString& line) override { events << "booking bank " + line; }
    bool bookingWindowExists() const override { return bookingExists; }
    bool bookingWindowShowing() const override { return bookingShowing; }
    void addBookingBankRecord(int list, const QString& bankNo, const QString& bankName,
                              const QString& account) override {
        // The three texts go into one arg call, which fills their places in a single pass, so a
        // percent sign inside a bank name is not taken for a place marker. List 0 with bank 01
        // gives "record0 01/工商银行/6222001".
        events << QStringLiteral("record%1 %2/%3/%4").arg(list).arg(bankNo, bankName, account);
    }
    void fillBookingGrid(TBizUnpacker&) override { events << QStringLiteral("booking grid"); }
    void postBookingResult(int code) override { events << QStringLiteral("0x721:%1").arg(code); }
    void fillTransferRequests(TBizUnpacker&) override { events << QStringLiteral("bank grid"); }
    void ShowEntrustHint(int kind, const QString& text) override {
        events << QStringLiteral("hint%1:%2").arg(kind).arg(text);
    }
    void RequeryFund() override { events << QStringLiteral("requery fund"); }
    void QueryFund() override { events << QStringLiteral("query fund"); }
    void QueryBankTransfers() override { events << QStringLiteral("query 1012"); }
    void ReloadProxyGroup() override {
        FakeCommHost::ReloadProxyGroup();
        events << QStringLiteral("query 1017");
    }

    // Two separate flags, because an answer may need the window only to exist or also to be
    // showing. Both start false, which is the case without a booking window.
    bool bookingExists = false;
    bool bookingShowing = false;
    QStringList events;
};

// Must be a value and not a reference: Row returns a reference to the temporary builder, which is
// gone after this statement.
const AnswerBuilder kRefusal = AnswerBuilder({"error_no", "error_info"}).Row({"-61", "银行系统忙"});

// The first row is padded with blanks and the second is not, so one answer shows where texts are
// trimmed. " 01 " arrives as "01", while the list line keeps the blank after the name:
// "01|6222001|工商银行 |".
const AnswerBuilder kTwoBanks = AnswerBuilder({"bank_no", "bank_account", "bank_name"})
                                    .Row({" 01 ", " 6222001 ", " 工商银行 "})
                                    .Row({"02", "6228002", "农业银行"});

// Opens a new reader for each call, so the constant answers above can be used by many tests. The
// reader lives until DispatchAnswer has returned.
void Dispatch(BankHost& host, int function, int returnCode, const AnswerBuilder& answer) {
    const auto reader = answer.Reader();
    TProcessRecvData::DispatchAnswer(AnswerSide::Of(host), function, returnCode, std::string(),
                                     *reader);
}

} // namespace

// The success line is expected once for each row, ahead of that row's bank, so two banks give two
// lines. The box is cleared once before the first, and funds are queried again once after the
// last.
TEST(TransferAccountsAnswer, FillsTheBankBoxAndRequeriesFundsWithoutBookingWindow) {
    BankHost host;
    Dispatch(host, 452, 0, kTwoBanks);
    EXPECT_EQ(host.events,
              QStringList({"clear banks", "line1:『查询转帐账户』返回成功！",
                           "bank 01|6222001|工商银行 |", "line1:『查询转帐账户』返回成功！",
                           "bank 02|6228002|农业银行|", "requery fund"}));
}

TEST(TransferAccountsAnswer, HandsRowsToTheShowingBookingWindowInstead) {
    BankHost host;
    host.bookingExists = host.bookingShowing = true;
    Dispatch(host, 452, 0, kTwoBanks);
    // Looks for single events, not the whole list: the rows must reach list 0 of the booking
    // window and the fund query must stay away.
    EXPECT_TRUE(host.events.contains("record0 01/工商银行/6222001"));
    EXPECT_TRUE(host.events.contains("record0 02/农业银行/6228002"));
    EXPECT_FALSE(host.events.contains("requery fund"));
}

TEST(TransferAccountsAnswer, NoRowsEmptiesTheBoxAndRequeriesFunds) {
    BankHost host;
    // A builder without rows gives a body of header and field names only. As the success line
    // belongs to a row, none is expected, but the box is still emptied so that old banks do not
    // stay.
    Dispatch(host, 452, 0, AnswerBuilder({"bank_no", "bank_account", "bank_name"}));
    EXPECT_EQ(host.events, QStringList({"clear banks", "requery fund"}));
}

// Each failure shows its prefix and the server's text and changes nothing else.
TEST(BankAnswers, FailuresShowTheirPrefix) {
    const struct {
        int function;
        QStringList events;
    } cases[] = {
        {452, {"line0:『查转帐账户』失败：银行系统忙"}},
        {1012, {"line0:『查转帐请求』失败：银行系统忙"}},
        {1011, {"hint-1:『转帐操作』失败：银行系统忙", "line0:『转帐操作』失败：银行系统忙"}},
        {1013, {"hint-1:『查银行余额』失败：银行系统忙", "line0:『查银行余额』失败：银行系统忙"}},
        {1534, {"line0:『查保底资金』失败：银行系统忙"}},
        {1525, {"line0:『查预约流水』失败：银行系统忙"}},
        {1527, {"line0:『查期货银行账户』失败：银行系统忙"}},
        {1063, {"line0:设置关联小组失败！银行系统忙"}},
        {1064, {"line0:增加关联小组账号失败！银行系统忙"}},
        {1065, {"line0:删除关联小组账号失败！银行系统忙"}},
    };
    for (const auto& c : cases) {
        BankHost host;
        // The booking window is there and showing, so an answer such as 1525 or 1527 that touched
        // it despite the failure would add an event and fail the comparison.
        host.bookingExists = host.bookingShowing = true;
        Dispatch(host, c.function, 2, kRefusal);
        EXPECT_EQ(host.events, c.events) << c.function;
    }
}

// The order inside each list counts. 1011 and 1013 report first and then query 1012, while 1063 to
// 1065 query 1017 before their line; 1525 fills its grid without a line.
TEST(BankAnswers, SuccessesReportAndRefresh) {
    const struct {
        int function;
        QStringList events;
    } cases[] = {
        {1011, {"line1:『转帐操作』返回成功！", "query 1012"}},
        {1013, {"line1:『查银行余额』返回成功！", "query 1012"}},
        {1012, {"bank grid", "line1:『查转帐请求』返回成功！"}},
        {1525, {"booking grid"}},
        {1063, {"query 1017", "line1:设置关联小组成功！"}},
        {1064, {"query 1017", "line1:增加关联小组账号成功！"}},
        {1065, {"query 1017", "line1:删除关联小组账号成功！"}},
    };
    for (const auto& c : cases) {
        BankHost host;
        host.bookingExists = host.bookingShowing = true;
        // A row with error_no alone is enough, as the expected events take nothing from the
        // answer's fields.
        Dispatch(host, c.function, 0, AnswerBuilder({"error_no"}).Row({"0"}));
        EXPECT_EQ(host.events, c.events) << c.function;
    }
}

TEST(GuaranteedFundAnswer, KeepsTheLowerLimitAndQueriesFunds) {
    BankHost host;
    Dispatch(host, 1534, 0, AnswerBuilder({"bk_lower_limit_out"}).Row({" 5000.00 "}));
    // The limit is kept as trimmed text and not as a number: " 5000.00 " becomes "5000.00" with
    // both decimals.
    EXPECT_EQ(host.OperatorText(OperatorField::BkLowerLimitOut), "5000.00");
    EXPECT_EQ(host.events, QStringList({"query fund"}));
}

// A refusal with code 2 still counts as confirmed when its trimmed text says the bill was
// confirmed before. error_no is -70 in all three cases, so it cannot be what tells them apart.
TEST(BillConfirmAnswer, AnAlreadyConfirmedBillCountsAsConfirmed) {
    const struct {
        int returnCode;
        const char* errorInfo;
        bool confirmed;
        QString line;
    } cases[] = {
        {0, "", true, "line1:『帐单确认』成功！"},
        {2, " 帐单已经确认,请勿重复确认 ", true, "line1:『帐单确认』成功！"},
        {2, "结算单不存在", false, "line0:『帐单确认』失败：结算单不存在"},
    };
    for (const auto& c : cases) {
        BankHost host;
        // Starts from the unconfirmed state, flag "1" and confirmation required, so a confirmed
        // case has to change both values and the refused one has to leave both.
        host.SetOperatorText(OperatorField::TabConfirmFlag, "1");
        host.SetOperatorFlag(OperatorFlag::BillConfirmRequired, true);
        Dispatch(host, 1008, c.returnCode,
                 AnswerBuilder({"error_no", "error_info"}).Row({"-70", c.errorInfo}));
        EXPECT_EQ(host.OperatorText(OperatorField::TabConfirmFlag), c.confirmed ? "0" : "1");
        EXPECT_EQ(host.OperatorFlagSet(OperatorFlag::BillConfirmRequired), !c.confirmed);
        EXPECT_EQ(host.events, QStringList({c.line})) << c.errorInfo;
    }
}

// The outcome goes to the booking window while it exists; withdrawals and
// cancellations clear the line before an acceptance and report after a refusal.
TEST(BookingAnswers, PostOutcomesInTheirOrder) {
    // Each function has its own pair of codes, odd for acceptance and even for refusal: 1051 posts
    // 1 or 2, 1052 posts 3 or 4, 1053 posts 5 or 6. A refused 1051 shows no line, unlike the other
    // two.
    const struct {
        int function;
        int returnCode;
        QStringList events;
    } cases[] = {
        {1051, 0, {"0x721:1"}},
        {1051, 2, {"0x721:2"}},
        {1052, 0, {"line0:", "0x721:3"}},
        {1052, 2, {"0x721:4", "line0:『预约取款』失败：银行系统忙"}},
        {1053, 0, {"line0:", "0x721:5"}},
        {1053, 2, {"0x721:6", "line0:『预约作废』失败：银行系统忙"}},
    };
    for (const auto& c : cases) {
        BankHost host;
        // Only existence is set; the window is not showing, and the outcome must be posted all the
        // same.
        host.bookingExists = true;
        Dispatch(host, c.function, c.returnCode, kRefusal);
        EXPECT_EQ(host.events, c.events) << c.function << " " << c.returnCode;
    }
}

// Four answers go to one host, and the only event left is the line of the refused 1053. Its code 6
// is not posted, and the rows of 1525 and 1527 are dropped.
TEST(BookingAnswers, WithoutBookingWindowOnlyTheLineShows) {
    BankHost host;
    Dispatch(host, 1051, 2, kRefusal);
    Dispatch(host, 1053, 2, kRefusal);
    Dispatch(host, 1525, 0, kTwoBanks);
    Dispatch(host, 1527, 0, kTwoBanks);
    EXPECT_EQ(host.events, QStringList({"line0:『预约作废』失败：银行系统忙"}));
}

// The same row comes out in two forms: the bank line keeps the blank after "工商银行", the record has
// it trimmed. Records go to list 1 here, where function 452 uses list 0.
TEST(BookingBanksAnswer, KeepsUntranslatedLinesWhileTheWindowShows) {
    BankHost host;
    host.bookingExists = host.bookingShowing = true;
    Dispatch(host, 1527, 0, kTwoBanks);
    EXPECT_EQ(host.events,
              QStringList({"booking bank 01|6222001|工商银行 |", "record1 01/工商银行/6222001",
                           "booking bank 02|6228002|农业银行|", "record1 02/农业银行/6228002"}));
}
