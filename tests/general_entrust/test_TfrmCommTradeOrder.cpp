/*
 * Follows an order from the filled fields through ValidateOrder, which either stops at a fault or
 * fills a CommEntrustRecord. From there the order button sends request 1055 to the host, with a
 * confirmation box if that is set and a refusal while the trade link is down; the parking button
 * writes PreEntrust.xml instead and tells the host to show it. The fixture's Enter sets type,
 * contract and exchange, and AnswerArbit supplies the combination that two-legged orders need.
 * Results are read from the record, the recorded host calls, the message boxes and the file.
 */
#include <functional>

#include <QCheckBox>
#include <QDateEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <pugixml.hpp>

#include "AnswerPacket.h"
#include "BizPacket.h"
#include "CommEntrustRecord.h"
#include "CommTradeFixture.h"
#include "GbkXmlFile.h"

namespace {

// Both steps are functions because the table is built before any fixture or form exists: the
// fields are filled, and the expected widget looked up, only while the test runs.
struct FaultCase {
    const char* name;
    std::function<void(CommTradeTest&)> enter;
    const char* message;
    std::function<QWidget*(TfrmCommTrade&)> focus;
};

// EnterValidLimit is public because the lambdas of the table call it from outside the class.
class OrderFaults : public CommTradeTest, public ::testing::WithParamInterface<FaultCase> {
public:
    // A limit order on m2501 that passes every check; each case spoils one thing.
    void EnterValidLimit() {
        Enter(1, QStringLiteral("m2501"), "F2");
        form->edtEntrustPrice->setText(QStringLiteral("3000"));
        form->edtEntrustAmount->setText(QStringLiteral("2"));
    }
};

TEST_P(OrderFaults, StopAtTheFirstFaultWithItsTextAndFocus) {
    // Focus can only be checked on a form that is on screen.
    ShowForm();
    const FaultCase& c = GetParam();
    c.enter(*this);
    CommEntrustRecord record{};
    EXPECT_FALSE(form->ValidateOrder(record));
    // The message line gets the text and the faulty field gets the focus, so the user can correct
    // it at once.
    EXPECT_EQ(LastLine(PluginService::MessageLineError), QString::fromUtf8(c.message));
    EXPECT_EQ(QApplication::focusWidget(), c.focus(*form)) << c.name;
}

// Each case fills in what the earlier checks need, so that the fault it is named after is the
// first one met.
const FaultCase kFaults[] = {
    {"NoCode", [](CommTradeTest&) {}, "请输入合约代码！",
     [](TfrmCommTrade& f) { return static_cast<QWidget*>(f.cbbEntrustCode); }},
    {"PriceAboveUpLimit",
     [](CommTradeTest& t) {
         // The cast holds because this table is used by OrderFaults alone; the parameter is the
         // base class so that FaultCase can be declared before it.
         static_cast<OrderFaults&>(t).EnterValidLimit();
         // 100 above the up limit of 3200, which the message quotes.
         t.form->edtEntrustPrice->setText(QStringLiteral("3300"));
     },
     "委托价格不能大于涨停价3200！",
     [](TfrmCommTrade& f) { return static_cast<QWidget*>(f.edtEntrustPrice); }},
    {"NoLots",
     [](CommTradeTest& t) {
         static_cast<OrderFaults&>(t).EnterValidLimit();
         t.form->edtEntrustAmount->clear();
     },
     "请输入委托数量！",
     [](TfrmCommTrade& f) { return static_cast<QWidget*>(f.edtEntrustAmount); }},
    {"MarketOnShanghai",
     [](CommTradeTest& t) {
         // No price is entered, since type 2 fixes it at 0; the exchange is what stops the order.
         t.Enter(2, QStringLiteral("cu2501"), "F3");
         t.form->edtEntrustAmount->setText(QStringLiteral("1"));
     },
     "市价订单目前不支持上海交易所合约！",
     [](TfrmCommTrade& f) { return static_cast<QWidget*>(f.cbbEntrustCode); }},
    {"TakeProfitOutsideDalian",
     [](CommTradeTest& t) {
         // Price, trigger and lots are all given, so only the exchange is left to object to.
         t.Enter(3, QStringLiteral("SR2501"), "F1");
         t.form->edtEntrustPrice->setText(QStringLiteral("5900"));
         t.form->edtSpringPrice->setText(QStringLiteral("5800"));
         t.form->edtEntrustAmount->setText(QStringLiteral("1"));
     },
     "目前仅大连市场支持止盈指令！",
     [](TfrmCommTrade& f) { return static_cast<QWidget*>(f.cbbEntrustCode); }},
    {"StopLossTriggerAboveThePriceOfABuy",
     [](CommTradeTest& t) {
         t.Enter(4, QStringLiteral("m2501"), "F2");
         t.form->edtEntrustPrice->setText(QStringLiteral("3000"));
         // For a buy the trigger may not lie above the price: 3100 against 3000 fails. Equal
         // values pass, as the 3000 and 3000 row of the record test shows.
         t.form->edtSpringPrice->setText(QStringLiteral("3100"));
         t.form->edtEntrustAmount->setText(QStringLiteral("1"));
     },
     "委托价格必须大于或等于触发价格！",
     [](TfrmCommTrade& f) { return static_cast<QWidget*>(f.edtEntrustPrice); }},
    {"SwapWithoutCombination",
     [](CommTradeTest& t) {
         // AnswerArbit is left out here, so the form knows no combination for the two codes.
         t.Enter(6, QStringLiteral("m2501"), "F2");
         t.form->cbbEntrustCode2->setEditText(QStringLiteral("i2501"));
         t.form->edtEntrustPrice->setText(QStringLiteral("10"));
         t.form->edtEntrustAmount->setText(QStringLiteral("1"));
     },
     "该组合合约不存在！",
     [](TfrmCommTrade& f) { return static_cast<QWidget*>(f.cbbEntrustCode); }},
    {"MinimumVolumeAboveTheLots",
     [](CommTradeTest& t) {
         t.Enter(1, QStringLiteral("cu2501"), "F3");
         // IOC and then volume type 4 are needed first, because they bring up the minimum volume
         // field.
         t.form->cbbEntrustCondition->setCurrentIndex(0);
         t.form->cbbEntrustConditionChange();
         t.form->cbbBusinType->setCurrentIndex(3);
         t.form->cbbBusinTypeChange();
         t.form->edtEntrustPrice->setText(QStringLiteral("3000"));
         t.form->edtEntrustAmount->setText(QStringLiteral("5"));
         // One more than the 5 lots ordered.
         t.form->edtMinVolume->setText(QStringLiteral("6"));
     },
     "最小成交量不能大于委托量!",
     [](TfrmCommTrade& f) { return static_cast<QWidget*>(f.edtMinVolume); }},
    {"ValidDateBeforeTheTradingDate",
     [](CommTradeTest& t) {
         t.Enter(1, QStringLiteral("SR2501"), "F1");
         // GTD for this exchange, so that the date is checked at all.
         t.form->cbbEntrustCondition->setCurrentIndex(3);
         t.form->cbbEntrustConditionChange();
         // One day before the trading date of the fixture, 2024-01-05.
         t.form->dtpValidDate->setDate(QDate(2024, 1, 4));
         t.form->edtEntrustPrice->setText(QStringLiteral("3000"));
         t.form->edtEntrustAmount->setText(QStringLiteral("1"));
     },
     "有效日期不能小于当前系统初始化日期！",
     [](TfrmCommTrade& f) { return static_cast<QWidget*>(f.dtpValidDate); }},
};

INSTANTIATE_TEST_SUITE_P(Validation, OrderFaults, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<FaultCase>& info) {
                             // Becomes part of the test's name, so each name must be unique and
                             // use only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

TEST_F(CommTradeTest, TheOrderButtonSendsTheOrderAndLogsIt) {
    ShowForm();
    Enter(1, QStringLiteral("cu2501"), "F3");
    form->cbbEntrustCondition->setCurrentIndex(0); // IOC
    form->cbbEntrustConditionChange();
    form->cbbBusinType->setCurrentIndex(3);
    form->cbbBusinTypeChange();
    form->edtEntrustPrice->setText(QStringLiteral("3000"));
    form->edtEntrustAmount->setText(QStringLiteral("5"));
    form->edtMinVolume->setText(QStringLiteral("3"));
    // Drops the requests made while the contract was entered, leaving only what the click causes.
    host.Clear();
    QTest::mouseClick(form->btnEntrust, Qt::LeftButton);
    const auto orders = host.CallsOf(1055);
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].flag, 1) << "asynchronous";
    const auto fields = PacketFields(orders[0].bytes);
    EXPECT_EQ(fields.at("contract_code"), "cu2501");
    EXPECT_EQ(fields.at("futures_account"), "SH80001");
    EXPECT_EQ(fields.at("futu_entrust_prop"), "0");
    // The codes are the leading digits of the chosen items, not their list positions: "1 IOC" at
    // position 0 and "4 FAK" at position 3.
    EXPECT_EQ(fields.at("time_condition"), "1");
    EXPECT_EQ(fields.at("volume_condition"), "4");
    EXPECT_EQ(fields.at("min_volume"), "3");
    EXPECT_EQ(fields.at("op_entrust_way"), "7");
    const QString log = LastLine(PluginService::PluginMessage);
    // The first 15 characters of the line are left out of the comparison.
    EXPECT_EQ(log.mid(15), QStringLiteral("委托单：合约：cu2501|编码：SH80001|买入(投机)|开仓|"
                                          "价格：3000|数量：5|成交属性：1|通用委托(限价单)"));
    EXPECT_EQ(host.CallsOf(PluginService::PluginMessage).back().flag, 0) << "order log only";
    // Sent: price and lots are emptied, the code box has the focus, the button is back.
    EXPECT_TRUE(form->edtEntrustPrice->text().isEmpty());
    EXPECT_TRUE(form->edtEntrustAmount->text().isEmpty());
    EXPECT_TRUE(form->btnEntrust->isEnabled());
}

TEST_F(CommTradeTest, ConfirmationListsTheOrderAndNoSendsNothing) {
    // Turns on the confirmation box. The order test above leaves the setting alone and sends
    // without an answer being queued.
    init.Operator.ConfirmEntrust = 1;
    Enter(1, QStringLiteral("m2501"), "F2");
    form->edtEntrustPrice->setText(QStringLiteral("3000"));
    form->edtEntrustAmount->setText(QStringLiteral("2"));
    // The answer has to be queued before the click, because the box is shown and answered inside
    // btnEntrustClick.
    boxes->queueAnswer(MessageResult::No);
    host.Clear();
    form->btnEntrustClick();
    ASSERT_EQ(boxes->shown().size(), 1u);
    EXPECT_EQ(boxes->shown()[0].title, QStringLiteral("下单确认"));
    EXPECT_EQ(boxes->shown()[0].text.split(QStringLiteral("\r\n")),
              QStringList({QStringLiteral("合约：m2501"), QStringLiteral("编码：DL80001"),
                           QStringLiteral("买入(投机)"), QStringLiteral("开仓"),
                           QStringLiteral("价格：3000"), QStringLiteral("数量：2"),
                           QStringLiteral("成交属性：无"), QStringLiteral("通用委托(限价单)")}));
    EXPECT_TRUE(host.CallsOf(1055).empty());
    // After a No the entry stays as it was, so it can be changed and sent again; only a sent order
    // empties it.
    EXPECT_EQ(form->edtEntrustPrice->text(), QStringLiteral("3000"));
}

TEST_F(CommTradeTest, ATradeLinkDownRefusesAfterTheChecks) {
    Enter(1, QStringLiteral("m2501"), "F2");
    form->edtEntrustPrice->setText(QStringLiteral("3000"));
    form->edtEntrustAmount->setText(QStringLiteral("2"));
    form->SetTradeLinkDown(true);
    host.Clear();
    form->btnEntrustClick();
    ASSERT_EQ(boxes->shown().size(), 1u);
    EXPECT_EQ(boxes->shown()[0].text, QStringLiteral("交易服务器断开连接，请稍候重试！"));
    EXPECT_EQ(boxes->shown()[0].title, QStringLiteral("操作提示"));
    EXPECT_TRUE(host.CallsOf(1055).empty());
    form->SetTradeLinkDown(false);
    // Nothing is entered again, so this also shows that the refused click kept the entry.
    form->btnEntrustClick();
    EXPECT_EQ(host.CallsOf(1055).size(), 1u);
}

TEST_F(CommTradeTest, CodesOfEachTypeGoIntoTheRecord) {
    struct Case {
        int type;
        const char* exchange;
        const char* code;
        const char* second;
        const char* price;
        const char* trigger;
        const char* property;
        const char* weave;
        int timeCondition;
    };
    // Types 3 and 4 have two properties each, chosen by the price: 0 gives 3 and 2, a real price
    // gives 5 and 4. Combinations on F1 have property 7, with weave type 7 for two months of one
    // product and 8 for two products. On F2 the property is 0, and the weave type is 1 for type 5
    // and 6 for type 6.
    const Case cases[] = {
        {2, "F2", "m2501", "", "0", "", "1", "", 0},
        {3, "F2", "m2501", "", "0", "3000", "3", "", 0},
        {3, "F2", "m2501", "", "3010", "3000", "5", "", 0},
        {4, "F2", "m2501", "", "0", "3000", "2", "", 0},
        {4, "F2", "m2501", "", "3000", "3000", "4", "", 0},
        {5, "F1", "SR2501", "CF2501", "-10", "", "7", "8", 3},
        {5, "F1", "SR2501", "SR2505", "-10", "", "7", "7", 3},
        {5, "F2", "m2501", "i2501", "-10", "", "0", "1", 3},
        {6, "F2", "m2501", "i2501", "-10", "", "0", "6", 3},
    };
    for (const Case& c : cases) {
        Enter(c.type, QLatin1String(c.code), c.exchange);
        form->cbbEntrustCode2->setEditText(QLatin1String(c.second));
        // Without a known combination, validation would stop with the fault of the swap case
        // above.
        if (c.type >= 5)
            AnswerArbit("SP X&Y");
        form->cbbFutuAccount->setCurrentIndex(0);
        form->edtEntrustPrice->setText(QLatin1String(c.price));
        form->edtSpringPrice->setText(QLatin1String(c.trigger));
        form->edtEntrustAmount->setText(QStringLiteral("1"));
        CommEntrustRecord record{};
        ASSERT_TRUE(form->ValidateOrder(record))
            << c.type << " " << c.code << ": "
            << LastLine(PluginService::MessageLineError).toStdString();
        EXPECT_EQ(FixedText::read(record.entrustProp), c.property) << c.type << c.code << c.second;
        EXPECT_EQ(FixedText::read(record.weaveType), c.weave) << c.type << c.code << c.second;
        // The time condition is compared for combinations only; the 0 in the other rows is a
        // filler.
        if (c.type >= 5) {
            EXPECT_EQ(record.timeCondition, c.timeCondition);
        }
    }
}

TEST_F(CommTradeTest, ParkingADalianSpreadWritesTheFileAndAsksTheHostToShowIt) {
    Enter(5, QStringLiteral("m2501"), "F2");
    form->cbbEntrustCode2->setEditText(QStringLiteral("i2501"));
    AnswerArbit("SP m2501&i2501");
    form->edtEntrustPrice->setText(QStringLiteral("-10"));
    form->edtEntrustAmount->setText(QStringLiteral("3"));
    // Needed here because the test below counts all recorded calls, and entering the contract
    // makes some of its own.
    host.Clear();
    form->btnPreEntrustClick();
    pugi::xml_document document;
    ASSERT_TRUE(GbkXmlFile::load(AccountFile(QStringLiteral("PreEntrust.xml")), document));
    const pugi::xml_node root = document.document_element();
    EXPECT_STREQ(root.name(), "PreEntrust");
    EXPECT_EQ(root.attribute("count").as_int(), 1);
    const pugi::xml_node entry = root.child("enum");
    EXPECT_EQ(entry.attribute("id").as_int(), 1);
    // The two codes are joined with "&", while the combination's own name from AnswerArbit is
    // stored beside them.
    EXPECT_STREQ(entry.attribute("code").value(), "m2501&i2501");
    EXPECT_STREQ(entry.attribute("arbitcode").value(), "SP m2501&i2501");
    // The same codes as for type 5 on F2 in the record test: time condition 3, property 0, weave
    // type 1.
    EXPECT_STREQ(entry.attribute("validtype").value(), "3");
    EXPECT_STREQ(entry.attribute("entrustproperty").value(), "0");
    EXPECT_STREQ(entry.attribute("weavetype").value(), "1");
    EXPECT_STREQ(entry.attribute("amount").value(), "3");
    const auto calls = host.Calls();
    ASSERT_EQ(calls.size(), 2u);
    // The order matters: the host loads the file again before it shows the page, so the new entry
    // is in the list.
    EXPECT_EQ(calls[0].code, PluginService::ReloadParkedOrders);
    EXPECT_EQ(calls[1].code, PluginService::ShowParkedOrderPage);
    EXPECT_EQ(form->edtEntrustAmount->text(), QStringLiteral("3")) << "the entry stays";
}

TEST_F(CommTradeTest, ASpreadNoExchangeTakesIsNotParked) {
    Enter(5, QStringLiteral("cu2501"), "F3");
    form->cbbEntrustCode2->setEditText(QStringLiteral("cu2505"));
    // The combination is known, so the order doesn't fail for lack of one and the exchange is the
    // reason for the refusal.
    AnswerArbit("SP cu2501&cu2505");
    form->edtEntrustPrice->setText(QStringLiteral("-10"));
    form->edtEntrustAmount->setText(QStringLiteral("3"));
    host.Clear();
    form->btnPreEntrustClick();
    // A refused order must leave no trace: no file is created and the host isn't asked to load
    // one.
    EXPECT_FALSE(QFile::exists(AccountFile(QStringLiteral("PreEntrust.xml"))));
    EXPECT_TRUE(host.CallsOf(PluginService::ReloadParkedOrders).empty());
    EXPECT_EQ(LastLine(PluginService::MessageLineError),
              QStringLiteral("目前仅郑州和大连市场支持组合埋单！"));
}

} // namespace
