/*
 * Feeds answers to TProcessRecvData::DispatchAnswer and checks what they change in the form and
 * which calls reach the recording host. Function 1002 answers a contract check, 1054 a combination
 * query and 1055 an order; here a zero return code takes the success path and a negative one the
 * refusal path. What a check answer may change depends on the code now in the box, so the tests
 * set that text or send a check first. The host accumulates calls, and host.Clear() separates
 * setup from the calls being counted.
 */
#include <QCheckBox>
#include <QPlainTextEdit>

#include "CommTradeFixture.h"
#include "TTradeAnswerThreadProc.h"
#include "UpDownButtons.h"

namespace {

TEST_F(CommTradeTest, ALateCheckAnswerOnlyMarksTheExchange) {
    form->cbbEntrustCode->setEditText(QStringLiteral("m2505"));
    // The box already shows m2505 when m2501 is answered, so the quote stays empty and just the
    // exchange is kept, as the box's hint.
    AnswerCheck(QStringLiteral("m2501"), "F2");
    EXPECT_EQ(ControlTag::hint(form->cbbEntrustCode), QStringLiteral("F2"));
    EXPECT_TRUE(form->quoted.code.isEmpty());
    EXPECT_EQ(form->quoted.upLimit, 0);
    EXPECT_TRUE(host.CallsOf(PluginService::MessageLineSuccess).empty());
}

TEST_F(CommTradeTest, ACheckAnswerSetsStepLimitsPriceAndTradingCodes) {
    struct Case {
        const char* step;
        // The price step in thousandths, so 0.2 gives 200 and 0.005 gives 5.
        qint64 mark;
    };
    for (const Case& c : {Case{"0.2", 200}, Case{"1", 1000}, Case{"0.005", 5}}) {
        // Typed in upper case while the answer names m2501, so the match has to ignore case for
        // the limits and price to be taken.
        form->cbbEntrustCode->setEditText(QStringLiteral("M2501"));
        form->edtEntrustPrice->clear();
        AnswerCheck(QStringLiteral("m2501"), "F2", c.step, "3200.0004", "2800");
        EXPECT_EQ(ControlTag::tag(form->udEntrustPrice), c.mark) << c.step;
    }
    EXPECT_EQ(form->cbbEntrustCode->currentText(), QStringLiteral("m2501")) << "Dalian: lower case";
    EXPECT_EQ(form->quoted.code, QStringLiteral("m2501"));
    // The answered 3200.0004 has to lose its fourth decimal; EXPECT_DOUBLE_EQ would not tolerate
    // the difference.
    EXPECT_DOUBLE_EQ(form->quoted.upLimit, 3200);
    EXPECT_EQ(form->edtEntrustPrice->text(), QStringLiteral("3000")) << "the last price";
    EXPECT_EQ(form->cbbFutuAccount->currentText(), QStringLiteral("DL80001"));
    EXPECT_EQ(LastLine(PluginService::MessageLineSuccess), QStringLiteral("检查合约代码成功！"));
    EXPECT_EQ(LastLine(PluginService::ShowContract), QStringLiteral("m2501"));
    EXPECT_EQ(
        form->mmoHint->toPlainText().remove(QLatin1Char('\r')),
        QStringLiteral("可用金:1,000,000.00\n买持/卖持:2/0\n涨停价:3200.000\n跌停价:2800.000"));
}

TEST_F(CommTradeTest, AFailedCheckEmptiesTheTradingCodes) {
    // A hidden widget does not take the keyboard focus, and it is leaving the box with Tab that
    // sends the check asserted below.
    ShowForm();
    form->cbbEntrustCode->setFocus();
    QTest::keyClicks(form->cbbEntrustCode, QStringLiteral("m2599"));
    QTest::keyClick(form->cbbEntrustCode, Qt::Key_Tab);
    ASSERT_EQ(host.CallsOf(1002).size(), 1u);
    // Without entries in the list beforehand, a count of 0 after the refusal would prove nothing.
    form->FillTradingCodes(QStringLiteral("F2"));
    const auto reader = OpenAnswer({{"error_no", "-301"}, {"error_info", "合约代码不存在"}});
    TProcessRecvData::DispatchAnswer(*form, 1002, -301, QString(), *reader);
    EXPECT_EQ(form->cbbFutuAccount->count(), 0);
    EXPECT_TRUE(
        LastLine(PluginService::MessageLineError).startsWith(QStringLiteral("检查合约代码失败：")));
}

// The host's own contract checks are answered to the window too; a refusal names no
// contract.
TEST_F(CommTradeTest, ARefusalOfNoCodeInTheBoxesLeavesTheTradingCodesAndTheMessageLine) {
    struct Case {
        const char* name;
        const char* asked; // by the window, or nothing
        const char* shown; // in the code box when the refusal comes
    };
    for (const Case& c : {Case{"no check of the window waits", nullptr, "m2501"},
                          Case{"the code asked was replaced", "m2599", "m2501"}}) {
        SCOPED_TRACE(c.name);
        host.Clear();
        if (c.asked)
            form->SendCheckCode(QString::fromLatin1(c.asked));
        form->cbbEntrustCode->setEditText(QString::fromLatin1(c.shown));
        form->FillTradingCodes(QStringLiteral("F2"));
        const auto reader = OpenAnswer({{"error_no", "-301"}, {"error_info", "合约代码不存在"}});
        // The refusal can be tied to the form only through the check last sent and the text now
        // shown. In the second case m2599 was asked and m2501 is shown, so the two differ and
        // DL80001 stays listed.
        TProcessRecvData::DispatchAnswer(*form, 1002, -301, QString(), *reader);
        EXPECT_EQ(form->cbbFutuAccount->currentText(), QStringLiteral("DL80001"));
        EXPECT_TRUE(host.CallsOf(PluginService::MessageLineError).empty());
    }
}

TEST_F(CommTradeTest, TheSecondCodesAnswerAsksForTheCombination) {
    Enter(5, QStringLiteral("sr2501"), "F1");
    EXPECT_EQ(form->cbbEntrustCode->currentText(), QStringLiteral("SR2501")) << "Zhengzhou: upper";
    form->cbbEntrustCode2->setEditText(QStringLiteral("cf2501"));
    // This hint marks the second box as waiting for its check, and the answer has to clear it.
    ControlTag::setHint(form->cbbEntrustCode2, QStringLiteral("CheckCode"));
    host.Clear();
    AnswerCheck(QStringLiteral("CF2501"), "F1");
    EXPECT_EQ(form->cbbEntrustCode2->currentText(), QStringLiteral("CF2501"));
    EXPECT_TRUE(ControlTag::hint(form->cbbEntrustCode2).isEmpty());
    ASSERT_EQ(host.CallsOf(1054).size(), 1u);
    // The literal is split because a hex escape takes in every hex digit after it, and the C of
    // CF2501 would join \x01. The codes must be adjacent fields, first code first.
    EXPECT_NE(host.CallsOf(1054)[0].bytes.indexOf("\x01SR2501\x01"
                                                  "CF2501\x01"),
              -1);
}

TEST_F(CommTradeTest, CombinationAnswersShowTheirStatus) {
    // X has no word of its own and shows the fallback for an unlisted status.
    for (const auto& [status, word] : {std::pair{"N", "正常"}, std::pair{"S", "挂起"},
                                       std::pair{"D", "删除"}, std::pair{"X", "未知"}}) {
        AnswerArbit("SP m2501&i2501", status, "0.5");
        EXPECT_EQ(form->mmoHint->toPlainText()
                      .remove(QLatin1Char('\r'))
                      .split(QLatin1Char('\n'))
                      .value(1),
                  QStringLiteral("状态：") + QString::fromUtf8(word));
    }
    EXPECT_EQ(form->arbit.code, QStringLiteral("SP m2501&i2501"));
    EXPECT_DOUBLE_EQ(form->arbit.priceStep, 0.5);
    const auto reader = OpenAnswer({{"error_no", "-308"}, {"error_info", "组合合约不存在"}});
    // This refusal follows accepted answers, so it has to wipe the stored combination as well as
    // replace the hint text.
    TProcessRecvData::DispatchAnswer(*form, 1054, -308, QString(), *reader);
    EXPECT_TRUE(form->arbit.code.isEmpty());
    EXPECT_EQ(form->mmoHint->toPlainText(), QStringLiteral("该组合合约不存在！"));
}

TEST_F(CommTradeTest, OrderAnswersReachTheHostsLines) {
    const auto failed = OpenAnswer({{"error_no", "-304"}, {"error_info", "可用资金不足"}});
    TProcessRecvData::DispatchAnswer(*form, 1055, -304, QString(), *failed);
    auto calls = host.Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].code, PluginService::PluginMessage);
    EXPECT_EQ(calls[0].flag, -1);
    // Skips the first 15 characters of the message, so only the wording after them is checked.
    EXPECT_TRUE(calls[0].Text().mid(15).startsWith(QStringLiteral("通用委托下单失败：")));

    host.Clear();
    const auto accepted = OpenAnswer({{"entrust_no", "1007"}});
    TProcessRecvData::DispatchAnswer(*form, 1055, 0, QString(), *accepted);
    calls = host.Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].code, PluginService::RefreshTradePage);
    EXPECT_EQ(calls[1].code, PluginService::PluginMessage);
    EXPECT_EQ(calls[1].flag, 1);
    EXPECT_EQ(calls[1].Text().mid(15), QStringLiteral("通用委托下单成功！委托号:1007"));

    // Other functions and pushes are dropped.
    host.Clear();
    TProcessRecvData::DispatchAnswer(*form, 1004, 0, QString(), *accepted);
    TProcessRecvData::DispatchAnswer(*form, -2005, 0, QString(), *accepted);
    EXPECT_TRUE(host.Calls().empty());
}

// A payload that starts like the binary format but holds none opens with no dataset
// and so names no field: each handler goes as far as an empty value lets it, and the
// answer thread's hand-over drops the rest.
TEST_F(CommTradeTest, AnswersWithoutADatasetAreHandledWithEmptyValues) {
    // Declares two columns and no rows. The pieces are separate literals because the 0 or e that
    // follows \x01 would otherwise be read as part of the escape. The nodes below point into this
    // string, so it has to outlive them.
    std::string rowless("%0002\x01"
                        "00000000\x01"
                        "error_no\x01"
                        "error_info\x01");
    const struct {
        int function;
        int returnCode;
        std::int32_t service;
        // The flag the host receives, which need not equal the return code: a refused order
        // arrives with -1, a refused check with 1.
        std::intptr_t flag;
        const char* text;
    } cases[] = {
        {1055, -1, PluginService::PluginMessage, -1, "通用委托下单失败："},
        {1055, 0, PluginService::PluginMessage, 1, "通用委托下单成功！委托号:"},
        {1002, -1, PluginService::MessageLineError, 1, "检查合约代码失败："},
    };
    const TTradeAnswerThreadProc::Dispatcher dispatch =
        [this](int code, int flag, const QString& time, TBizUnpacker& reader) {
            TProcessRecvData::DispatchAnswer(*form, code, flag, time, reader);
        };
    for (const auto& c : cases) {
        host.Clear();
        // A refusal is shown for the window's own check of the code in its box.
        if (c.function == 1002)
            form->SendCheckCode(form->cbbEntrustCode->currentText());
        AnswerQueueNode node;
        node.code = c.function;
        node.flag = c.returnCode;
        node.data = rowless.data();
        node.length = static_cast<std::int32_t>(rowless.size());
        TTradeAnswerThreadProc::HandOverAnswer(dispatch, node);
        // Filtered by service because other calls are recorded too: an accepted order also sends
        // RefreshTradePage, and the check sent above goes through the host.
        const auto lines = host.CallsOf(c.service);
        ASSERT_EQ(lines.size(), 1u) << c.function;
        EXPECT_EQ(lines[0].flag, c.flag) << c.function;
        EXPECT_TRUE(lines[0].Text().contains(QString::fromUtf8(c.text))) << c.function;
    }
    // A combination answered without its row leaves no combination behind.
    form->arbit.code = QStringLiteral("SP m2501&m2505");
    AnswerQueueNode node;
    node.code = 1054;
    node.data = rowless.data();
    node.length = static_cast<std::int32_t>(rowless.size());
    TTradeAnswerThreadProc::HandOverAnswer(dispatch, node);
    // The code was set to a non-empty value just before, so this holds only if the rowless answer
    // cleared it.
    EXPECT_TRUE(form->arbit.code.isEmpty());
}

} // namespace
