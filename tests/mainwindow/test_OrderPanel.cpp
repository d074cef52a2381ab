/*
 * Drives OrderPanel without a main window. RecordingPanelHost answers the panel's questions from
 * plain public fields and notes its requests in vectors and counters; a test sets a field, calls a
 * handler or sends a key, then reads the widgets and the records. Codes for exchange, side and
 * open/close travel in the widgets' hints, while their tags hold states such as the price step or
 * whether a contract is still to be checked. The base fixture starts from an order ready to send,
 * and the derived ones add Shanghai close-today items, a level price frame or a quote grid. The
 * tests of focus, mouse and layout show the panel first, since these need a laid out and often
 * active window.
 */
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "AnswerBuilder.h"
#include "ContractCheckAnswer.h"
#include "ContractQuoteRecord.h"
#include "ControlTag.h"
#include "EntrustFieldOrder.h"
#include "FixedText.h"
#include "IOrderPanelHost.h"
#include "IOrderRoad.h"
#include "MainLevelPriceFrame.h"
#include "OrderPanel.h"
#include "ScopedService.h"
#include "ScriptedMessageBoxService.h"
#include "StringGrid.h"
#include "THqData.h"
#include "UpDownButtons.h"

namespace {

// The events carry key code 0 and just the character as text, so a key filter is tested on the
// character it would insert. sendEvent delivers at once and straight to the control, which
// therefore needs neither focus nor a visible window.
void Type(QWidget* control, const QString& keys) {
    for (const QChar key : keys) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(key));
        QApplication::sendEvent(control, &press);
    }
}

// The main window and its order road in one: what the road takes is recorded.
class RecordingPanelHost : public IOrderPanelHost, public IOrderRoad {
public:
    bool IsTradeLinkUp() const override { return linkUp; }
    bool BillUnconfirmed() const override { return false; }
    bool OpenWithoutBillRight() const override { return false; }
    bool ShfeMarketToLimitPrice() const override { return marketToLimit; }
    bool DonotClearLastEntrustData() const override { return keepData; }
    bool AutoJumpToQuery() const override { return autoJump; }
    bool UsePriceLink() const override { return priceLink; }
    bool FollowAsLastPrice() const override { return followLast; }
    bool OpenDropTodayAndHis() const override { return closeTodayAndClose; }
    bool ShFirstCloseToday() const override { return firstCloseToday; }
    int NormalDefaultKp() const override { return defaultKp; }
    bool AutoToStable() const override { return autoToStable; }
    bool UpDownTab() const override { return upDownTab; }
    bool LeftRightTab() const override { return leftRightTab; }
    // QStringList::value gives an empty string for an index outside the list, so a test that sets
    // no shortcuts, or clears them, plays a user without any.
    QString ShortcutContract(int index) const override { return shortcuts.value(index); }
    // Field numbers follow the digits of the field order, where 1 is the contract and 5 the lots.
    // 4 is the price, which is why the keyboard test expects the focus there after a sent order.
    int DefaultFocusField() const override { return 4; }
    QStringList DefaultAmountLines() const override { return amountLines; }
    std::vector<TradingCodeEntry> TradingCodes() const override { return tradingCodes; }
    // Puts the three arguments side by side instead of really rounding, so the label shows what
    // the panel passed: m2501, 3100 and step 0 become "m2501:3100.00/0".
    QString FormatPriceByStep(const QString& code, double price, double step) const override {
        return code + QStringLiteral(":") + QString::number(price, 'f', 2) + QStringLiteral("/") +
               QString::number(step);
    }
    bool MiniMarketOrderBusy() const override { return false; }
    void ShowReturnMessage(int kind, const QString& text) override {
        messages.emplace_back(kind, text.toStdString());
    }
    // The record is noted before sendResult is returned, so a refused order would also count in
    // sent. Both vectors grow together, which lets a test match confirmArguments with sent by
    // index.
    bool SendEntrust(const OrderInput& record, int noConfirm, const std::string&) override {
        sent.push_back(record);
        confirmArguments.push_back(noConfirm);
        return sendResult;
    }
    bool SendArbitEntrust(const ArbitOrderInput&, const std::string&) override { return false; }
    void QueryContractInfo(const QString& code) override {
        contractQueries.push_back(code.toStdString());
    }
    // The record is filled even when positionsArrive is false; the panel has to go by the return
    // value and not by the contents.
    bool CheckContractText(const QString& code, ContractQuoteRecord& record) override {
        syncChecks.push_back(code.toStdString());
        record = positions;
        return positionsArrive;
    }
    void QueryEnableAmount(const QString& code, const QString& bs, const QString& kp,
                           const QString& price, const QString& hedge) override {
        priceChecks.push_back(
            (code + "," + bs + "," + kp + "," + price + "," + hedge).toStdString());
    }
    void QueryTradeAccountInfo() override { ++accountQueries; }
    void SubscribeQuotes(const QString& code) override { subscribed.push_back(code.toStdString()); }
    void SaveFlashEntrustPrice(int tag) override { savedPriceMode = tag; }
    // Just CU2501 has another normal form here. A test that sees M2501 turn into m2501 therefore
    // proves the panel's own handling and not this method.
    QString NormalizeContractCode(const QString& code) const override {
        return code == QStringLiteral("CU2501") ? QStringLiteral("cu2501") : code;
    }
    // The one known entry begins with exchange F3. TypedCodeIsCheckedWhenLeftOnce relies on it:
    // the F3 trading code SH0001 has to be listed before a contract answer has come.
    QString FindContractEntry(const QString& code) const override {
        return code == QStringLiteral("cu2501") ? QStringLiteral("F3,cu2501,铜2501,5,10")
                                                : QString();
    }
    void SelectQuoteRow(const QString& code) override {
        selectedRows.push_back(code.toStdString());
    }
    const StringGrid* QuickFillGrid() const override { return quoteGrid; }
    bool GeneralEntrustMode() const override { return generalMode; }
    void ClearPluginEntry() override { ++pluginClears; }
    int TradePageIndex() const override { return tradePage; }
    bool OrderPageShowing() const override { return tradePage == 0; }
    // Really moves tradePage to 0 and counts the call as well, so a test can tell a panel that
    // asked for the switch from one that was on page 0 from the start.
    void ShowOrderPage() override {
        tradePage = 0;
        ++pageSwitches;
    }
    bool GeneralEntrustLoaded() const override { return pluginLoaded; }
    void SendQuoteTextToPlugin(const QString& text) override {
        pluginTexts.push_back(text.toStdString());
    }

    bool linkUp = true;
    bool keepData = false;
    bool marketToLimit = false;
    bool autoJump = false;
    bool priceLink = true;
    bool followLast = false;
    bool closeTodayAndClose = true;
    bool firstCloseToday = true;
    bool sendResult = true;
    bool positionsArrive = true;
    bool pluginLoaded = false;
    int defaultKp = 0;
    bool upDownTab = true;
    bool autoToStable = false;
    bool generalMode = false;
    int pluginClears = 0;
    bool leftRightTab = false;
    QStringList shortcuts;
    int tradePage = 0;
    int pageSwitches = 0;
    int accountQueries = 0;
    // Starts at -1 because 0 (fixed price) and 1 (follow price) are both real modes; a test can so
    // tell that no mode was saved.
    int savedPriceMode = -1;
    QStringList amountLines;
    std::vector<TradingCodeEntry> tradingCodes;
    ContractQuoteRecord positions{};
    std::vector<std::pair<int, std::string>> messages;
    std::vector<OrderInput> sent;
    std::vector<int> confirmArguments;
    std::vector<std::string> contractQueries;
    std::vector<std::string> syncChecks;
    std::vector<std::string> priceChecks;
    std::vector<std::string> subscribed;
    std::vector<std::string> pluginTexts;
    std::vector<std::string> selectedRows;
    // Not owned. Null leaves the plain panel tests without a quote row to fill from; QuickFillTest
    // points it at a grid of its own.
    const StringGrid* quoteGrid = nullptr;
};

class OrderPanelTest : public ::testing::Test {
protected:
    // Builds an opening sell of 2 lots of m2501 at 3100 on exchange F2. The limits 3300 and 2900
    // enclose that price, so btnEntrustClick succeeds as it stands, and a test has to change just
    // the one thing it is about.
    OrderPanelTest() {
        panel.cbbEntrustCode->setEditText(QStringLiteral("m2501"));
        ControlTag::setHint(panel.cbbEntrustCode, QStringLiteral("F2"));
        panel.cbbFutuAccount->addItem(QStringLiteral("DL80001"));
        panel.SelectSide(1);
        panel.edtEntrustPrice->setText(QStringLiteral("3100"));
        panel.edtEntrustAmount->setText(QStringLiteral("2"));
        panel.ShowContractInfo(QStringLiteral("3300"), QStringLiteral("2900"), QString(), QString(),
                               QString(), QString());
    }
    ScopedService<MessageBoxService, ScriptedMessageBoxService> boxes;
    // Declared before the panel because the panel is constructed with references to it; members
    // are destroyed in reverse order, so the host also outlives the panel. The one object plays
    // both interfaces, which keeps all records in one place.
    RecordingPanelHost host;
    OrderPanel panel{host, host};
};

TEST_F(OrderPanelTest, ControlsCarryTheirNames) {
    for (const char* name : {"cbbEntrustCode", "cbbFutuAccount", "cbbEntrustBS", "cbbEntrustKP",
                             "edtEntrustPrice", "lblEntrustPrice", "edtEntrustAmount", "chkHedge",
                             "btnEntrust", "btnMarketOrder", "btnCancel", "lbledtUpLimit",
                             "lbledtDownLimit", "lbledtEnableAmount", "lbledtMaxEnableAmount"}) {
        EXPECT_NE(panel.findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
    }
}

// The side is read twice, from the sent record and from the hint, since the panel keeps the code
// there and both must say "2" for a sell. The last check makes sure the button is usable again
// after the click, as a second order must be possible.
TEST_F(OrderPanelTest, OrderButtonSendsTheRecordAndClearsPriceAndLots) {
    ASSERT_TRUE(panel.btnEntrustClick());
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.confirmArguments[0], 0);
    EXPECT_EQ(FixedText::read(host.sent[0].contract_code), "m2501");
    EXPECT_EQ(FixedText::read(host.sent[0].entrust_bs), "2");
    EXPECT_EQ(ControlTag::hint(panel.cbbEntrustBS).toStdString(), "2");
    EXPECT_TRUE(panel.edtEntrustPrice->text().isEmpty());
    EXPECT_TRUE(panel.edtEntrustAmount->text().isEmpty());
    EXPECT_TRUE(panel.btnEntrust->isEnabled());
}

TEST_F(OrderPanelTest, KeptDataStaysAfterTheOrder) {
    host.keepData = true;
    ASSERT_TRUE(panel.btnEntrustClick());
    EXPECT_EQ(panel.edtEntrustPrice->text().toStdString(), "3100");
}

// 3400 lies above the up limit of 3300. The check runs before the order road is reached, so
// nothing is recorded as sent, and the entry stays for the user to correct instead of being
// cleared as after a sent order.
TEST_F(OrderPanelTest, FaultGoesToTheMessageLineAndKeepsThePanel) {
    panel.edtEntrustPrice->setText(QStringLiteral("3400"));
    EXPECT_FALSE(panel.btnEntrustClick());
    EXPECT_TRUE(host.sent.empty());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], (std::pair<int, std::string>{0, "委托价格超出涨跌停价！"}));
    EXPECT_EQ(panel.edtEntrustPrice->text().toStdString(), "3400");
    EXPECT_TRUE(panel.btnEntrust->isEnabled());
}

// A dead link is reported in a box rather than on the message line used for entry faults. The lots
// must survive, so that the user can press the button again once the link is back.
TEST_F(OrderPanelTest, LinkDownShowsTheBoxAndSendsNothing) {
    host.linkUp = false;
    EXPECT_FALSE(panel.btnEntrustClick());
    EXPECT_TRUE(host.sent.empty());
    ASSERT_EQ(boxes->shown().size(), 1u);
    EXPECT_EQ(boxes->shown()[0].text.toStdString(), "交易服务器断开连接，请稍候重试！");
    EXPECT_EQ(boxes->shown()[0].title.toStdString(), "操作提示");
    EXPECT_EQ(panel.edtEntrustAmount->text().toStdString(), "2");
}

// Typing cannot make a negative or exponent price or lots.
TEST_F(OrderPanelTest, KeyFiltersLetOnlyDigitsAndOnePointThrough) {
    panel.edtEntrustPrice->clear();
    // Traced by character: the minus is dropped, "12.5" passes, the second point is dropped, 3
    // passes, e is dropped and 1 passes, which leaves 12.531. The lots field takes no point
    // either, so "-3.2" becomes 32.
    Type(panel.edtEntrustPrice, QStringLiteral("-12.5.3e1"));
    EXPECT_EQ(panel.edtEntrustPrice->text().toStdString(), "12.531");
    panel.edtEntrustAmount->clear();
    Type(panel.edtEntrustAmount, QStringLiteral("-3.2"));
    EXPECT_EQ(panel.edtEntrustAmount->text().toStdString(), "32");
}

TEST_F(OrderPanelTest, MarketOrderSendsPriceZeroOutsideShanghai) {
    panel.btnMarketOrderClick();
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(FixedText::read(host.sent[0].futu_entrust_price), "0");
    ControlTag::setHint(panel.cbbEntrustCode, QStringLiteral("F3"));
    // The first market order emptied the lots. They are entered again so that the refusal which
    // follows can come from the exchange F3 and not from an empty field; the count of sent orders
    // stays at 1.
    panel.edtEntrustAmount->setText(QStringLiteral("1"));
    panel.btnMarketOrderClick();
    EXPECT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.messages.back().second, "该市场暂不支持市价委托！");
}

TEST_F(OrderPanelTest, CancelClearsEntryAndInformation) {
    // In general mode the button clears the plug-in's entry and leaves the panel's own fields
    // alone; with the mode off it clears the contract, the price and the information fields.
    host.generalMode = true;
    panel.btnCancelClick();
    EXPECT_EQ(host.pluginClears, 1);
    EXPECT_EQ(panel.cbbEntrustCode->currentText().toStdString(), "m2501");
    host.generalMode = false;
    panel.btnCancelClick();
    EXPECT_TRUE(panel.cbbEntrustCode->currentText().isEmpty());
    EXPECT_TRUE(panel.lbledtUpLimit->text().isEmpty());
    EXPECT_TRUE(panel.edtEntrustPrice->text().isEmpty());
}

// The size is deduced from the array, so this takes just true char arrays of the records; a
// pointer would not compile.
template <std::size_t N> void Put(char (&field)[N], const char* text) {
    FixedText::write(field, text);
}

THqData Quote(const char* code, double last, double bid, double ask) {
    THqData quote{};
    // Copies no terminator. A code shorter than the field is ended by the zeros of the
    // value-initialised quote, and a code as long as the field or longer is cut to fill it without
    // one, so the field must be read by its size.
    std::memcpy(quote.ContractCode, code, std::min(std::strlen(code), sizeof quote.ContractCode));
    quote.CurrentPrice = last;
    quote.BuyPrice1 = bid;
    quote.SellPrice1 = ask;
    quote.UpLimitPrice = 3300;
    quote.DownLimitPrice = 2900;
    return quote;
}

// A Shanghai contract with the close-today items, side sell, open/close "6".
class ShanghaiSplitTest : public OrderPanelTest {
protected:
    // The panel's own items open and close hold indexes 0 and 1, so the two added here land at 2
    // and 3, and index 3 selects "6", close today plus close. The lots go up to 5 so that a split
    // into two orders is possible.
    ShanghaiSplitTest() {
        panel.cbbEntrustCode->setEditText(QStringLiteral("cu2501"));
        panel.cbbEntrustKP->addItems({QStringLiteral("4 平今仓"), QStringLiteral("6 平今+平仓")});
        panel.cbbEntrustKP->setCurrentIndex(3);
        ControlTag::setHint(panel.cbbEntrustCode, QStringLiteral("F3"));
        panel.edtEntrustAmount->setText(QStringLiteral("5"));
    }
    // Sets what the next synchronous contract check returns. The first number of each pair is the
    // whole position and the second the part opened today, so Hold("10", "3") means 3 of today and
    // 7 from earlier days.
    void Hold(const char* longs, const char* longsToday, const char* shorts = "0",
              const char* shortsToday = "0") {
        Put(host.positions.buy_amount, longs);
        Put(host.positions.real_buy_amount, longsToday);
        Put(host.positions.sale_amount, shorts);
        Put(host.positions.real_sale_amount, shortsToday);
    }
    // Reduces the sent orders to open/close code and lots, in the order they were sent. Comparing
    // the whole list therefore also checks that the close-today leg goes first and that no extra
    // leg was sent.
    std::vector<std::pair<std::string, std::string>> SentLegs() const {
        std::vector<std::pair<std::string, std::string>> legs;
        for (const OrderInput& record : host.sent) {
            legs.emplace_back(FixedText::read(record.futures_direction),
                              FixedText::read(record.entrust_amount));
        }
        return legs;
    }
};

TEST_F(ShanghaiSplitTest, TodaysLotsCloseTodayAndTheRestClose) {
    using Legs = std::vector<std::pair<std::string, std::string>>;
    // Each row closes 5 lots of a long position of 10. With 3 of today the order splits into 3
    // close-today and 2 close; with 0 there is no empty first leg; with 7 today's lots cover it
    // all; the unreadable "x" counts as 0.
    const struct {
        const char* today;
        Legs legs;
    } cases[] = {{"3", Legs{{"4", "3"}, {"2", "2"}}},
                 {"0", Legs{{"2", "5"}}},
                 {"7", Legs{{"4", "5"}}},
                 {"x", Legs{{"2", "5"}}}};
    for (const auto& c : cases) {
        host.sent.clear();
        host.confirmArguments.clear();
        // A sent order clears price and lots, so each pass enters them again; without that the
        // second row would fail on an empty field.
        panel.cbbEntrustKP->setCurrentIndex(3);
        panel.edtEntrustPrice->setText(QStringLiteral("3100"));
        panel.edtEntrustAmount->setText(QStringLiteral("5"));
        Hold("10", c.today);
        ASSERT_TRUE(panel.btnEntrustClick()) << c.today;
        EXPECT_EQ(SentLegs(), c.legs) << c.today;
        for (const OrderInput& record : host.sent) {
            EXPECT_EQ(FixedText::read(record.contract_code), "cu2501");
            EXPECT_EQ(FixedText::read(record.entrust_bs), "2");
            EXPECT_EQ(FixedText::read(record.futu_entrust_price), "3100");
            EXPECT_EQ(FixedText::read(record.futures_account), "DL80001");
        }
        // Each leg must carry the confirm argument 0, so the expected vector is as long as the
        // row's list of legs.
        EXPECT_EQ(host.confirmArguments, std::vector<int>(c.legs.size(), 0));
        EXPECT_TRUE(panel.edtEntrustAmount->text().isEmpty());
    }
    // Positions are asked for afresh once per order, four rows giving four checks, because the
    // split depends on what is held at that moment.
    EXPECT_EQ(host.syncChecks, std::vector<std::string>(4, "cu2501"));
}

TEST_F(ShanghaiSplitTest, BuyClosesShortPositions) {
    panel.cbbEntrustBS->setCurrentIndex(0);
    // A buy closes shorts, so the long numbers are 0 to show they are not used. Of 6 shorts 1 is
    // of today: the 5 lots become 1 close-today and 4 close.
    Hold("0", "0", "6", "1");
    ASSERT_TRUE(panel.btnEntrustClick());
    EXPECT_EQ(SentLegs(),
              (std::vector<std::pair<std::string, std::string>>{{"4", "1"}, {"2", "4"}}));
}

TEST_F(ShanghaiSplitTest, TooFewPositionsOrNoAnswerSendNothingAndKeepThePanel) {
    host.autoJump = true;
    host.tradePage = 3;
    // 11 lots against 10 held is one too many, although all 10 are of today. The fault names the
    // side held and not the side ordered: selling complains about bought positions, and the buy
    // after it, with no shorts held, about sold ones.
    panel.edtEntrustAmount->setText(QStringLiteral("11"));
    Hold("10", "10");
    EXPECT_FALSE(panel.btnEntrustClick());
    EXPECT_EQ(host.messages.back(),
              (std::pair<int, std::string>{0, "买入持仓不足,不能进行[平今+平仓]操作!"}));
    panel.cbbEntrustBS->setCurrentIndex(0);
    EXPECT_FALSE(panel.btnEntrustClick());
    EXPECT_EQ(host.messages.back().second, "卖出持仓不足,不能进行[平今+平仓]操作!");

    // Without an answer the position is unknown, so the panel must not guess a split. This goes to
    // a box, and the count of one box shows that the two shortages before it used just the message
    // line.
    host.positionsArrive = false;
    EXPECT_FALSE(panel.btnEntrustClick());
    ASSERT_EQ(boxes->shown().size(), 1u);
    EXPECT_EQ(boxes->shown()[0].text.toStdString(), "同步获取合约信息失败!");
    EXPECT_EQ(boxes->shown()[0].title.toStdString(), "操作提示");

    EXPECT_TRUE(host.sent.empty());
    EXPECT_EQ(panel.edtEntrustAmount->text().toStdString(), "11");
    EXPECT_EQ(host.pageSwitches, 0);
    EXPECT_TRUE(panel.btnEntrust->isEnabled());
}

TEST_F(ShanghaiSplitTest, OnlyShanghaiSplitsAndASplitDoesNotSwitchPages) {
    host.autoJump = true;
    host.tradePage = 3;
    Hold("10", "2");
    ASSERT_TRUE(panel.btnEntrustClick());
    EXPECT_EQ(host.sent.size(), 2u);
    // Automatic jump is on and the host stands on page 3, yet a split order leaves the page as it
    // is; the ordinary order further down switches once.
    EXPECT_EQ(host.pageSwitches, 0);

    host.sent.clear();
    // Changing the hint is enough to make the contract a Dalian one for the sending code. With the
    // plain close item the 5 lots then go out as one order, and syncChecks stays at the one entry
    // of the split before.
    ControlTag::setHint(panel.cbbEntrustCode, QStringLiteral("F2"));
    panel.cbbEntrustKP->setCurrentIndex(1);
    panel.edtEntrustPrice->setText(QStringLiteral("3100"));
    panel.edtEntrustAmount->setText(QStringLiteral("5"));
    ASSERT_TRUE(panel.btnEntrustClick());
    EXPECT_EQ(SentLegs(), (std::vector<std::pair<std::string, std::string>>{{"2", "5"}}));
    EXPECT_EQ(host.pageSwitches, 1);
    EXPECT_EQ(host.syncChecks.size(), 1u);
}

TEST_F(OrderPanelTest, ShanghaiPriceZeroTakesTheLimitBySide) {
    host.marketToLimit = true;
    ControlTag::setHint(panel.cbbEntrustCode, QStringLiteral("F3"));
    // With the market-to-limit setting a price of 0 is replaced by the limit that trades most
    // readily: a sell goes out at the down limit 2900 and a buy at the up limit 3300. The typed 0
    // itself must not reach the record.
    panel.edtEntrustPrice->setText(QStringLiteral("0"));
    ASSERT_TRUE(panel.btnEntrustClick());
    EXPECT_EQ(FixedText::read(host.sent.back().futu_entrust_price), "2900");
    panel.cbbEntrustBS->setCurrentIndex(0);
    panel.edtEntrustPrice->setText(QStringLiteral("0"));
    panel.edtEntrustAmount->setText(QStringLiteral("1"));
    ASSERT_TRUE(panel.btnEntrustClick());
    EXPECT_EQ(FixedText::read(host.sent.back().futu_entrust_price), "3300");
}

TEST_F(OrderPanelTest, OpenCloseDefaultAfterAnOrder) {
    panel.cbbEntrustKP->addItem(QStringLiteral("4 平今仓"));
    // Indexes are 0 open, 1 close and 2 close today. Setting 1 returns to open, 2 turns an open
    // into close today but leaves a close alone, 3 flips between opening and closing, and 0
    // changes nothing. So {3, 2, 0} reads: under setting 3 a close-today order is followed by
    // open.
    const struct {
        int setting;
        int before;
        int after;
    } cases[] = {{1, 1, 0}, {2, 0, 2}, {2, 1, 1}, {3, 0, 2}, {3, 2, 0}, {0, 1, 1}};
    for (const auto& c : cases) {
        host.defaultKp = c.setting;
        panel.cbbEntrustKP->setCurrentIndex(c.before);
        panel.edtEntrustPrice->setText(QStringLiteral("3100"));
        panel.edtEntrustAmount->setText(QStringLiteral("1"));
        ASSERT_TRUE(panel.btnEntrustClick());
        EXPECT_EQ(panel.cbbEntrustKP->currentIndex(), c.after) << c.setting << "/" << c.before;
        // The order is built from the hint, so a selection moved by the program has to move the
        // hint too; the code is the first character of the item.
        EXPECT_EQ(ControlTag::hint(panel.cbbEntrustKP), panel.cbbEntrustKP->currentText().left(1));
    }
    // With the close-today item gone, setting 2 has to fall back to plain close at index 1 instead
    // of selecting an index that no longer exists.
    panel.cbbEntrustKP->removeItem(2);
    host.defaultKp = 2;
    panel.cbbEntrustKP->setCurrentIndex(0);
    panel.ApplyDefaultKp();
    EXPECT_EQ(panel.cbbEntrustKP->currentIndex(), 1);
    EXPECT_EQ(ControlTag::hint(panel.cbbEntrustKP).toStdString(), "2");
}

TEST_F(OrderPanelTest, FollowPriceTakesTheQuoteOfItsContract) {
    // The double click toggles the mode. Turning it on must also save the setting and subscribe
    // the contract, as otherwise no quotes would come in for the price to follow.
    panel.lblEntrustPriceDblClick();
    EXPECT_EQ(panel.lblEntrustPrice->text().toStdString(), "跟随价");
    EXPECT_EQ(host.savedPriceMode, 1);
    EXPECT_EQ(host.subscribed, std::vector<std::string>{"m2501"});

    panel.ApplyQuoteToOrderPanel(Quote("m2501", 3101, 3100.5, 3102));
    EXPECT_EQ(panel.edtEntrustPrice->text().toStdString(), "3100.5"); // sell: bid 1
    panel.cbbEntrustBS->setCurrentIndex(0);
    panel.ApplyQuoteToOrderPanel(Quote("m2501", 3101, 3100.5, 0));
    EXPECT_EQ(panel.edtEntrustPrice->text().toStdString(), "3101"); // no ask: last price
    host.followLast = true;
    // Following the last price takes it as it is: the quote has bid 3100 and ask 3102, but a last
    // price of 0 still puts 0 into the field. There is no fallback such as the one from a missing
    // ask to the last price.
    panel.ApplyQuoteToOrderPanel(Quote("m2501", 0, 3100, 3102));
    EXPECT_EQ(panel.edtEntrustPrice->text().toStdString(), "0");

    panel.ApplyQuoteToOrderPanel(Quote("y2501", 7000, 7000, 7000));
    EXPECT_EQ(panel.edtEntrustPrice->text().toStdString(), "0");
    // While the market order button is disabled, quotes leave the price alone: 3105 arrives and
    // the field keeps 0. The test enables the button again, so that the last check can fail just
    // because of the fixed price mode.
    panel.btnMarketOrder->setEnabled(false);
    panel.ApplyQuoteToOrderPanel(Quote("m2501", 3105, 3105, 3105));
    EXPECT_EQ(panel.edtEntrustPrice->text().toStdString(), "0");
    panel.btnMarketOrder->setEnabled(true);

    panel.lblEntrustPriceDblClick();
    EXPECT_EQ(panel.lblEntrustPrice->text().toStdString(), "固定价");
    EXPECT_EQ(host.savedPriceMode, 0);
    panel.ApplyQuoteToOrderPanel(Quote("m2501", 3105, 3105, 3105));
    EXPECT_EQ(panel.edtEntrustPrice->text().toStdString(), "0");
}

TEST_F(OrderPanelTest, FollowPriceAddsThePriceLinkOffsetWithinTheLimits) {
    // The line reads contract, buy lots, sell lots and price offset. The offset 2 is added to the
    // ask for a buy, 3100 to 3102, and taken off the bid for a sell, 3000 to 2998.
    host.amountLines = {QStringLiteral("m2501,3,4,2,0,1")};
    panel.lblEntrustPriceDblClick();
    panel.cbbEntrustBS->setCurrentIndex(0);
    panel.ApplyQuoteToOrderPanel(Quote("m2501", 3100, 3099, 3100));
    EXPECT_EQ(panel.edtEntrustPrice->text().toStdString(), "3102");
    // 3299 plus 2 would be 3301, above the limit of 3300. In follow mode the offset is then
    // dropped and the plain ask stays, unlike a level click or the quick fill, which cap the price
    // at the limit.
    panel.ApplyQuoteToOrderPanel(Quote("m2501", 3299, 3298, 3299));
    EXPECT_EQ(panel.edtEntrustPrice->text().toStdString(), "3299"); // above the up limit
    panel.cbbEntrustBS->setCurrentIndex(1);
    panel.ApplyQuoteToOrderPanel(Quote("m2501", 3000, 3000, 3001));
    EXPECT_EQ(panel.edtEntrustPrice->text().toStdString(), "2998");
}

TEST_F(OrderPanelTest, BestPricesFollowTheQuotesOfTheContract) {
    // The "/0" at the end is the price step handed to the host: no contract check has set one in
    // this test. After an answer with step 1 the same label ends in "/1".
    panel.ShowQuoteBestPrices(Quote("m2501", 3101, 3100, 3102));
    EXPECT_EQ(panel.lbledtBuyPrice->text().toStdString(), "m2501:3100.00/0");
    EXPECT_EQ(panel.lbledtSellPrice->text().toStdString(), "m2501:3102.00/0");
    panel.ShowQuoteBestPrices(Quote("y2501", 7000, 7000, 7000));
    EXPECT_EQ(panel.lbledtBuyPrice->text().toStdString(), "m2501:3100.00/0");
}

class LevelClickTest : public OrderPanelTest {
protected:
    // The frame shows y2501 while the panel still holds m2501, so a click has to bring the
    // contract over too. The up limit 7003 is just one above the ask 7002, which makes an offset
    // of 2 run into it.
    LevelClickTest() {
        frame.Initialize();
        frame.SetCode(QStringLiteral("y2501"));
        THqData quote = Quote("y2501", 7001, 7000, 7002);
        quote.UpLimitPrice = 7003;
        quote.DownLimitPrice = 6990;
        frame.ShowQuote(quote);
        frame.SetHost(&panel);
    }
    MainLevelPriceFrame frame;
};

TEST_F(LevelClickTest, AskBuysAndBidSellsAtTheRowPrice) {
    panel.edtEntrustAmount->setText(QStringLiteral("2"));
    // The signal's second argument is one more than the row constant, while LevelPriceCellClicked
    // takes the constant itself. Emitting the grid's signal here covers the path through the frame
    // to the panel; the later clicks call the panel directly.
    emit frame.AdvGrid_LevelPrice->clickCell(1, 1 + TFrameLevelPrice::AskRow1);
    EXPECT_EQ(panel.cbbEntrustCode->currentText().toStdString(), "y2501");
    EXPECT_EQ(host.contractQueries, std::vector<std::string>{"y2501"});
    EXPECT_EQ(panel.cbbEntrustBS->currentIndex(), 0);
    EXPECT_EQ(ControlTag::hint(panel.cbbEntrustBS).toStdString(), "1");
    EXPECT_EQ(panel.cbbEntrustKP->currentIndex(), 0);
    EXPECT_EQ(panel.edtEntrustPrice->text().toStdString(), "7002");
    // The 2 lots entered above are gone because the click changed the contract and no price link
    // line offers lots for y2501.
    EXPECT_TRUE(panel.edtEntrustAmount->text().isEmpty());

    panel.LevelPriceCellClicked(frame, TFrameLevelPrice::BidRow1);
    EXPECT_EQ(host.contractQueries.size(), 1u); // same contract: no second check
    EXPECT_EQ(ControlTag::hint(panel.cbbEntrustBS).toStdString(), "2");
    EXPECT_EQ(panel.edtEntrustPrice->text().toStdString(), "7000");

    // An empty level takes the last price; the last-price row orders nothing.
    panel.LevelPriceCellClicked(frame, TFrameLevelPrice::BidRow1 + 4);
    EXPECT_EQ(panel.edtEntrustPrice->text().toStdString(), "7001");
    panel.edtEntrustPrice->setText(QStringLiteral("1"));
    panel.LevelPriceCellClicked(frame, TFrameLevelPrice::LastRow);
    EXPECT_EQ(panel.edtEntrustPrice->text().toStdString(), "1");
}

TEST_F(LevelClickTest, PriceLinkRowGivesLotsAndOffsetWithinTheLimits) {
    // The line gives 3 lots for a buy, 4 for a sell and an offset of 2. The ask 7002 would become
    // 7004 and is held at the up limit; the bid 7000 becomes 6998, which lies above the down limit
    // 6990 and stands.
    host.amountLines = {QStringLiteral("y2501,3,4,2,0,1")};
    panel.LevelPriceCellClicked(frame, TFrameLevelPrice::AskRow1);
    EXPECT_EQ(panel.edtEntrustPrice->text().toStdString(), "7003"); // 7004 capped
    EXPECT_EQ(panel.edtEntrustAmount->text().toStdString(), "3");
    panel.LevelPriceCellClicked(frame, TFrameLevelPrice::BidRow1);
    EXPECT_EQ(panel.edtEntrustPrice->text().toStdString(), "6998");
    EXPECT_EQ(panel.edtEntrustAmount->text().toStdString(), "4");
}

TEST_F(LevelClickTest, PluginOrNoPriceLinkTakesTheClickAway) {
    // With the price link off a click does nothing at all: the panel keeps m2501 although the
    // frame shows y2501.
    host.priceLink = false;
    panel.LevelPriceCellClicked(frame, TFrameLevelPrice::AskRow1);
    EXPECT_EQ(panel.cbbEntrustCode->currentText().toStdString(), "m2501");

    host.priceLink = true;
    host.pluginLoaded = true;
    host.tradePage = 6;
    // The second bid level is empty, so the text for the plug-in carries the last price 7001. It
    // reads contract, side 2 for a sell, price, an empty place and then the up and down limits.
    // The host is also brought back to page 0, and the panel's own fields stay untouched.
    panel.LevelPriceCellClicked(frame, TFrameLevelPrice::BidRow1 + 1);
    EXPECT_EQ(host.pluginTexts, std::vector<std::string>{"y2501;2;7001;;7003;6990;"});
    EXPECT_EQ(host.tradePage, 0);
    EXPECT_EQ(panel.cbbEntrustCode->currentText().toStdString(), "m2501");

    host.pluginLoaded = false;
    // A combination is left to the general entrust plug-in. With none loaded the panel cannot take
    // it over itself, so it asks the user in a box to open that page first.
    frame.SetCode(QStringLiteral("SP y2501&y2505"));
    panel.LevelPriceCellClicked(frame, TFrameLevelPrice::AskRow1);
    ASSERT_EQ(boxes->shown().size(), 1u);
    EXPECT_EQ(boxes->shown()[0].text.toStdString(), "请先打开通用委托界面！");
}

// Some values are uneven on purpose for the tests: the exchange has a trailing blank, the code is
// in capitals and the last price ends in ".0". The panel has to trim, normalise and shorten these
// itself.
ContractCheckAnswer ShanghaiAnswer() {
    ContractCheckAnswer answer;
    answer.exchange = QStringLiteral("F3 ");
    answer.contractCode = QStringLiteral("CU2501");
    answer.priceStep = QStringLiteral("10");
    answer.upLimit = QStringLiteral("80000");
    answer.downLimit = QStringLiteral("70000");
    answer.askPrice = QStringLiteral("75010");
    answer.bidPrice = QStringLiteral("75000");
    answer.lastPrice = QStringLiteral("75005.0");
    answer.enableBalance = QStringLiteral("1234.5");
    answer.buyAmount = QStringLiteral("3");
    answer.saleAmount = QStringLiteral("1");
    return answer;
}

TEST_F(OrderPanelTest, ContractAnswerSetsExchangeItemsCodesAndInformation) {
    TradingCodeEntry entry{};
    Put(entry.exchange, "F3");
    Put(entry.futuresAccount, "SH0001");
    host.tradingCodes = {entry};
    panel.cbbEntrustCode->setEditText(QStringLiteral("CU2501"));
    // The price is emptied so that the answer may fill it; the last price "75005.0" then shows as
    // 75005. A price already there is kept, as the second answer in
    // PendingFillTakesTheOppositeBestPriceOnce shows.
    panel.edtEntrustPrice->clear();
    // The second argument is the price step in thousandths, so the answer's step of 10 comes as
    // 10000. The price field's tag uses the same scale: 200 is a step of 0.2.
    panel.ApplyContractCheck(ShanghaiAnswer(), 10000);

    EXPECT_EQ(ControlTag::hint(panel.cbbEntrustCode).toStdString(), "F3");
    EXPECT_EQ(panel.cbbEntrustCode->currentText().toStdString(), "cu2501");
    EXPECT_EQ(panel.edtEntrustPrice->text().toStdString(), "75005");
    QStringList items;
    for (int i = 0; i < panel.cbbEntrustKP->count(); ++i) {
        items << panel.cbbEntrustKP->itemText(i);
    }
    EXPECT_EQ(items.join(QStringLiteral(",")).toStdString(), "1 开仓,2 平仓,4 平今仓,6 平今+平仓");
    EXPECT_EQ(panel.cbbFutuAccount->currentText().toStdString(), "SH0001");
    EXPECT_EQ(panel.lbledtUpLimit->text().toStdString(), "CU2501:80000.00/10");
    EXPECT_EQ(panel.lbledtHoldInfo->text().toStdString(), "3/1");
    EXPECT_EQ(panel.PriceStepTag(), 10000);
    // A tag of 0 marks the contract as checked; typing a code sets it to 1 until the answer for
    // that code has come.
    EXPECT_EQ(ControlTag::tag(panel.cbbEntrustCode), 0);

    // Another exchange drops the Shanghai items and falls back from a chosen one.
    panel.cbbEntrustKP->setCurrentIndex(3);
    ContractCheckAnswer dalian = ShanghaiAnswer();
    dalian.exchange = QStringLiteral("F2");
    // Just the exchange differs from the first answer. That is enough to drop the items at 2 and 3
    // and to move the selection from 3 to open, and as the host knows no trading code for F2, the
    // failure message follows.
    panel.ApplyContractCheck(dalian, 1000);
    EXPECT_EQ(panel.cbbEntrustKP->count(), 2);
    EXPECT_EQ(panel.cbbEntrustKP->currentIndex(), 0);
    EXPECT_EQ(ControlTag::hint(panel.cbbEntrustKP).toStdString(), "1");
    EXPECT_EQ(host.messages.back().second, "获取交易编码失败,请检查输入的合约代码是否正确!");
}

TEST_F(OrderPanelTest, FinancialTradingCodesListOneItemPerHedgeKind) {
    // The rights letters decide the items: "AB" gives ZJ01 one entry for speculation and one for
    // hedging, "B" gives ZJ02 the hedging one alone, so two codes make three items. The second
    // argument of GetTradingCode picks the item to select.
    TradingCodeEntry both{};
    Put(both.exchange, "F4");
    Put(both.futuresAccount, "ZJ01");
    Put(both.futuresRights, "AB");
    TradingCodeEntry hedge{};
    Put(hedge.exchange, "F4");
    Put(hedge.futuresAccount, "ZJ02");
    Put(hedge.futuresRights, "B");
    host.tradingCodes = {both, hedge};
    ASSERT_TRUE(panel.GetTradingCode(QStringLiteral("F4"), QStringLiteral("ZJ02")));
    QStringList items;
    for (int i = 0; i < panel.cbbFutuAccount->count(); ++i) {
        items << panel.cbbFutuAccount->itemText(i);
    }
    EXPECT_EQ(items.join(QStringLiteral(",")).toStdString(), "ZJ01|投机,ZJ01|套保,ZJ02|套保");
    EXPECT_EQ(panel.cbbFutuAccount->currentText().toStdString(), "ZJ02|套保");

    // Without any trading code the panel asks the host for the account data, so that a later
    // attempt can succeed, and reports the failure with a return of false as well as a message.
    host.tradingCodes.clear();
    EXPECT_FALSE(panel.GetTradingCode(QStringLiteral("F4"), QString()));
    EXPECT_EQ(host.accountQueries, 1);
    EXPECT_EQ(host.messages.back().second, "获取交易编码失败!");
}

TEST_F(OrderPanelTest, PendingFillTakesTheOppositeBestPriceOnce) {
    panel.cbbEntrustCode->setEditText(QStringLiteral("cu2501"));
    // The owed fill replaces the 3100 from the fixture, where an ordinary answer would leave a
    // price alone. It is used up by the first answer: the same answer again must not overwrite the
    // 1 entered in between.
    panel.SetPendingPriceFill();
    panel.ApplyContractCheck(ShanghaiAnswer(), 10000);
    EXPECT_EQ(panel.edtEntrustPrice->text().toStdString(), "75000"); // sell: bid
    panel.edtEntrustPrice->setText(QStringLiteral("1"));
    panel.ApplyContractCheck(ShanghaiAnswer(), 10000);
    EXPECT_EQ(panel.edtEntrustPrice->text().toStdString(), "1");
}

TEST_F(OrderPanelTest, AnAnswerForAnotherContractLeavesThePanelAsItIs) {
    panel.cbbEntrustCode->setEditText(QStringLiteral("m2501"));
    // The change handler empties price and limits and marks the code as unchecked. The answer for
    // CU2501 that follows then stands for a late reply to an earlier contract, and the empty
    // fields show whether any of it got through.
    panel.cbbEntrustCodeChange();
    panel.SetPendingPriceFill();
    ControlTag::setHint(panel.cbbEntrustCode, QStringLiteral("F2"));
    panel.ApplyContractCheck(ShanghaiAnswer(), 10000);
    EXPECT_EQ(panel.cbbEntrustCode->currentText().toStdString(), "m2501");
    EXPECT_EQ(ControlTag::hint(panel.cbbEntrustCode).toStdString(), "F2");
    EXPECT_TRUE(panel.edtEntrustPrice->text().isEmpty());
    EXPECT_TRUE(panel.lbledtUpLimit->text().isEmpty());
    EXPECT_TRUE(panel.lbledtDownLimit->text().isEmpty());
    // The code is still to be checked, and the fill still owed to its own answer.
    EXPECT_EQ(ControlTag::tag(panel.cbbEntrustCode), 1);
    ContractCheckAnswer own = ShanghaiAnswer();
    own.exchange = QStringLiteral("F2");
    own.contractCode = QStringLiteral("m2501");
    own.bidPrice = QStringLiteral("3100");
    panel.ApplyContractCheck(own, 1000);
    EXPECT_EQ(panel.edtEntrustPrice->text().toStdString(), "3100"); // sell: bid
}

TEST_F(OrderPanelTest, SideAndOpenCloseChangesAskThePriceCheck) {
    panel.cbbEntrustBS->setCurrentIndex(0);
    panel.cbbEntrustBSChange();
    EXPECT_EQ(ControlTag::hint(panel.cbbEntrustBS).toStdString(), "1");
    panel.cbbEntrustKP->setCurrentIndex(1);
    panel.cbbEntrustKPChange();
    // A check lists contract, side, open/close, price and hedge, so the second entry differs from
    // the first just in open/close, 1 to 2. With the price empty there is nothing to check, and
    // the count stays at 2.
    EXPECT_EQ(host.priceChecks, (std::vector<std::string>{"m2501,1,1,3100,0", "m2501,1,2,3100,0"}));
    panel.edtEntrustPrice->clear();
    panel.cbbEntrustKPChange();
    EXPECT_EQ(host.priceChecks.size(), 2u);
}

TEST_F(OrderPanelTest, TypedCodeIsCheckedWhenLeftOnce) {
    TradingCodeEntry entry{};
    Put(entry.exchange, "F3");
    Put(entry.futuresAccount, "SH0001");
    host.tradingCodes = {entry};
    panel.cbbEntrustCode->setEditText(QStringLiteral("CU2501"));
    // A new code makes the old price, lots and limits meaningless, so all three go at once. The
    // empty text of kind 1 wipes the message line, so that a fault of the former contract does not
    // stay on it.
    panel.cbbEntrustCodeChange();
    EXPECT_TRUE(panel.edtEntrustPrice->text().isEmpty());
    EXPECT_TRUE(panel.edtEntrustAmount->text().isEmpty());
    EXPECT_TRUE(panel.lbledtUpLimit->text().isEmpty());
    EXPECT_EQ(host.messages.back(), (std::pair<int, std::string>{1, ""}));
    panel.cbbEntrustCodeExit();
    EXPECT_EQ(panel.cbbEntrustCode->currentText().toStdString(), "cu2501");
    // The query uses the normalised cu2501 and not the typed CU2501, and the quote row is selected
    // under the same name. Just one query is expected although the code went through both the
    // change and the exit handler.
    EXPECT_EQ(host.contractQueries, std::vector<std::string>{"cu2501"});
    EXPECT_EQ(host.selectedRows, std::vector<std::string>{"cu2501"});
    EXPECT_EQ(panel.cbbFutuAccount->currentText().toStdString(), "SH0001");
    // Once the answer has arrived, leaving the box again asks nothing.
    panel.ApplyContractCheck(ShanghaiAnswer(), 10000);
    panel.cbbEntrustCodeExit();
    EXPECT_EQ(host.contractQueries.size(), 1u);
}

TEST_F(OrderPanelTest, PriceExitSnapsToTheStepAndChecksTheLimits) {
    // 200 thousandths is a step of 0.2, and 10.35 / 0.2 = 51.75 rounds to 52 steps, which is 10.4.
    // The price check is sent with the snapped price, not with the typed one.
    ControlTag::setTag(panel.edtEntrustPrice, 200);
    panel.ShowContractInfo(QStringLiteral("11"), QStringLiteral("10"), QString(), QString(),
                           QString(), QString());
    panel.edtEntrustPrice->setText(QStringLiteral("10.35"));
    panel.edtEntrustPriceExit();
    EXPECT_EQ(panel.edtEntrustPrice->text().toStdString(), "10.4");
    EXPECT_EQ(host.priceChecks, std::vector<std::string>{"m2501,2,1,10.4,0"});
    // The limit itself is allowed, so 11 passes, and so does 0, which stands for a market order.
    // 100000000 also breaks the contract's limit but has to be reported as beyond the system's
    // range, so that check comes first.
    const struct {
        const char* price;
        const char* message;
    } cases[] = {{"11", nullptr},
                 {"11.2", "委托价格超出涨跌停价！"},
                 {"0", nullptr},
                 {"100000000", "委托价格超出系统限制！"},
                 {"1.2.3", "请输入正确的委托价格！"}};
    for (const auto& c : cases) {
        host.messages.clear();
        panel.edtEntrustPrice->setText(QString::fromLatin1(c.price));
        panel.edtEntrustPriceExit();
        if (c.message) {
            ASSERT_EQ(host.messages.size(), 1u) << c.price;
            EXPECT_EQ(host.messages[0], (std::pair<int, std::string>{0, c.message}));
        } else {
            EXPECT_TRUE(host.messages.empty()) << c.price;
        }
    }
    // One check from the snapped 10.4 and one each for the valid 11 and 0 make three. The three
    // faulty prices were reported and asked for no price check.
    EXPECT_EQ(host.priceChecks.size(), 3u);
}

TEST_F(OrderPanelTest, PriceStepsByTheContractsStep) {
    ControlTag::setTag(panel.edtEntrustPrice, 200);
    // Results land on multiples of 0.2: 10.35 goes up to 10.6, not 10.55. Going down ends at 0, so
    // no negative price can arise, and an empty field takes one step, 0.2, in either direction.
    const struct {
        const char* before;
        bool up;
        const char* after;
    } cases[] = {{"10.35", true, "10.6"}, {"0.2", false, "0"}, {"0", false, "0"},
                 {"", true, "0.2"},       {"", false, "0.2"},  {"10", false, "9.8"}};
    for (const auto& c : cases) {
        panel.edtEntrustPrice->setText(QString::fromLatin1(c.before));
        panel.udEntrustPriceClick(c.up);
        EXPECT_EQ(panel.edtEntrustPrice->text().toStdString(), c.after) << c.before;
    }
    EXPECT_TRUE(boxes->shown().empty());
}

TEST_F(OrderPanelTest, LotsStepNeverBelowOne) {
    // Lots end at 1 on the way down, unlike the price, which may reach 0. An empty field becomes 1
    // in both directions, so the first click gives a valid order size.
    const struct {
        const char* before;
        bool up;
        const char* after;
    } cases[] = {
        {"1", false, "1"}, {"3", false, "2"}, {"", true, "1"}, {"", false, "1"}, {"9", true, "10"}};
    for (const auto& c : cases) {
        panel.edtEntrustAmount->setText(QString::fromLatin1(c.before));
        panel.udEntrustAmountClick(c.up);
        EXPECT_EQ(panel.edtEntrustAmount->text().toStdString(), c.after) << c.before;
    }
    // This number does not fit into 32 bits. It has to be refused with a box instead of being cut
    // to some other number of lots.
    panel.edtEntrustAmount->setText(QStringLiteral("99999999999"));
    panel.udEntrustAmountClick(true);
    ASSERT_EQ(boxes->shown().size(), 1u);
    EXPECT_EQ(boxes->shown()[0].text.toStdString(), "委托手数输入非法！");
    EXPECT_EQ(boxes->shown()[0].title.toStdString(), "错误信息");
}

TEST_F(OrderPanelTest, TheUpDownButtonsBesideTheFieldsStepPriceAndLots) {
    ControlTag::setTag(panel.edtEntrustPrice, 200);
    // Geometry is meaningful once the panel has a size, is shown and has handled its layout
    // events; the position checks below depend on all three.
    panel.resize(240, 600);
    panel.show();
    QApplication::processEvents();
    const struct {
        UpDownButtons* steps;
        QLineEdit* field;
        bool up;
        const char* before;
        const char* after;
    } cases[] = {{panel.udEntrustPrice, panel.edtEntrustPrice, true, "10.35", "10.6"},
                 {panel.udEntrustPrice, panel.edtEntrustPrice, false, "10", "9.8"},
                 {panel.udEntrustAmount, panel.edtEntrustAmount, true, "2", "3"},
                 {panel.udEntrustAmount, panel.edtEntrustAmount, false, "1", "1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        ASSERT_TRUE(c.steps->isVisible());
        // Each sits on its own field's row, just right of it.
        EXPECT_LE(std::abs(c.steps->geometry().center().y() - c.field->geometry().center().y()), 4);
        EXPECT_GE(c.steps->x(), c.field->geometry().right());
        c.field->setText(QString::fromLatin1(c.before));
        QToolButton* button = c.up ? c.steps->upButton() : c.steps->downButton();
        // Clicks the real buttons, so their connection and direction are covered as well as the
        // handlers. The results match those of the direct calls in the two tests before.
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(c.field->text().toStdString(), c.after);
    }
    EXPECT_TRUE(boxes->shown().empty());
}

TEST_F(OrderPanelTest, BestPriceDoubleClickTakesTheOppositeSide) {
    panel.ShowContractInfo(QStringLiteral("3300"), QStringLiteral("2900"), QStringLiteral("3100"),
                           QStringLiteral("3102"), QString(), QString());
    // A double click on the bid prepares a sell at 3100 and one on the ask a buy at 3102, each
    // being the price at which the other side is waiting.
    panel.lbledtBuyPriceDblClick();
    EXPECT_EQ(panel.edtEntrustPrice->text().toStdString(), "3100");
    EXPECT_EQ(ControlTag::hint(panel.cbbEntrustBS).toStdString(), "2");
    panel.lbledtSellPriceDblClick();
    EXPECT_EQ(panel.edtEntrustPrice->text().toStdString(), "3102");
    EXPECT_EQ(ControlTag::hint(panel.cbbEntrustBS).toStdString(), "1");
    // With the bid emptied the double click must do nothing. The side hint still being "1" from
    // the ask shows this, as acting would have set it to "2".
    panel.lbledtBuyPrice->clear();
    panel.lbledtBuyPriceDblClick();
    EXPECT_EQ(ControlTag::hint(panel.cbbEntrustBS).toStdString(), "1");
}

TEST_F(OrderPanelTest, ContractAnswerFromTheWireFillsTheLevelFrame) {
    MainLevelPriceFrame frame;
    frame.Initialize();
    frame.resize(170, 300);
    frame.show();
    panel.SetLevelPriceFrame(&frame);
    // Feeds the panel from named answer columns instead of a hand-filled struct, so the mapping is
    // tested too: sale_low_price and its amount are the first ask row, buy_high_price and its
    // amount the first bid row.
    const auto reader =
        AnswerBuilder({"futu_exch_type", "contract_code", "futu_price_step", "uplimited_price",
                       "downlimited_price", "sale_low_price", "sale_low_amount", "buy_high_price",
                       "buy_high_amount", "futu_last_price", "futu_open_price", "pre_square_price",
                       "enable_balance", "buy_amount", "sale_amount"})
            .Row({"F2", "m2501", "1", "3300", "2900", "3101.0", "5", "3100", "7", "3100.5", "3090",
                  "3080", "10000", "2", "0"})
            .Reader();
    // Trailing zeros go on the way into the frame, 3101.0 to 3101, while 3100.5 keeps its
    // fraction. Step "1" comes along as 1000, hence the "/1" in the ask label below.
    panel.ApplyContractCheck(ContractCheckAnswer::Read(*reader), 1000);
    EXPECT_EQ(frame.CurrentCode().toStdString(), "m2501");
    EXPECT_EQ(frame.Cell(1, TFrameLevelPrice::AskRow1).toStdString(), "3101");
    EXPECT_EQ(frame.Cell(2, TFrameLevelPrice::AskRow1).toStdString(), "5");
    EXPECT_EQ(frame.Cell(1, TFrameLevelPrice::BidRow1).toStdString(), "3100");
    EXPECT_EQ(frame.Cell(2, TFrameLevelPrice::BidRow1).toStdString(), "7");
    EXPECT_EQ(frame.Cell(1, TFrameLevelPrice::LastRow).toStdString(), "3100.5");
    EXPECT_EQ(frame.Cell(1, TFrameLevelPrice::PreSquareRow).toStdString(), "3080");
    EXPECT_EQ(panel.lbledtHoldInfo->text().toStdString(), "2/0");
    EXPECT_EQ(panel.lbledtSellPrice->text().toStdString(), "m2501:3101.00/1");

    // A hidden frame keeps what it shows.
    frame.hide();
    frame.SetCode(QStringLiteral("y2501"));
    panel.ApplyContractCheck(ContractCheckAnswer::Read(*reader), 1000);
    EXPECT_EQ(frame.CurrentCode().toStdString(), "y2501");
}

class QuickFillTest : public OrderPanelTest {
protected:
    // Columns carry names, and row 1 holds the quote. The first line of amountLines belongs to
    // another product, y, so a fill for m2501 has to search the list and not take what stands
    // first.
    QuickFillTest() {
        for (const char* name : {"Code", "CurrentPrice", "BuyPrice1", "SellPrice1", "UpLimitPrice",
                                 "DownLimitPrice"}) {
            GridColumn column;
            column.name = QString::fromLatin1(name);
            grid.addColumn(column);
        }
        grid.setRowCount(2);
        Row("m2501", "95", "90", "100", "101", "86");
        host.quoteGrid = &grid;
        host.amountLines = {QStringLiteral("y,1,1,0,0,1"), QStringLiteral("m,3,4,2,0,1")};
    }
    // The values go in by position, so the arguments must keep the order in which the constructor
    // added the columns: code, last, bid, ask, up limit, down limit.
    void Row(const char* code, const char* last, const char* bid, const char* ask, const char* up,
             const char* down) {
        int column = 0;
        for (const char* text : {code, last, bid, ask, up, down}) {
            grid.setCell(column++, 1, QString::fromLatin1(text));
        }
    }
    StringGrid grid;
};

TEST_F(QuickFillTest, PriceLinkFillsLotsAndPriceWithinTheLimits) {
    // A buy starts from the ask 100 and a sell from the bid 90. In the third row the missing bid
    // gives way to the last price, 95 - 2 = 93. In the last the negative offset makes 100 - 20 =
    // 80, raised to the down limit 86. Lots are 3 for a buy and 4 for a sell.
    const struct {
        int side;
        const char* offset;
        const char* bid;
        const char* price;
        const char* lots;
    } cases[] = {{0, "2", "90", "101", "3"}, // ask 100 + 2 capped at the up limit
                 {1, "5", "90", "86", "4"},  // bid 90 - 5 raised to the down limit
                 {1, "2", "-", "93", "4"},   // no bid: the last price
                 {0, "-20", "90", "86", "3"}};
    for (const auto& c : cases) {
        host.amountLines[1] = QStringLiteral("m,3,4,%1,0,1").arg(QString::fromLatin1(c.offset));
        // Column 2 is the bid; setCell takes the column before the row.
        grid.setCell(2, 1, QString::fromLatin1(c.bid));
        // Typed in capitals on each pass. The host returns M2501 unchanged, so the lower-case code
        // afterwards is the panel's own work.
        panel.cbbEntrustCode->setEditText(QStringLiteral("M2501"));
        panel.SelectSide(c.side);
        panel.QuickFillFromQuoteRow();
        EXPECT_EQ(panel.edtEntrustPrice->text().toStdString(), c.price) << c.offset;
        EXPECT_EQ(panel.edtEntrustAmount->text().toStdString(), c.lots) << c.offset;
        EXPECT_EQ(panel.cbbEntrustCode->currentText().toStdString(), "m2501");
    }
    EXPECT_EQ(host.contractQueries.back(), "m2501");
    EXPECT_EQ(host.selectedRows.back(), "m2501");
}

TEST_F(QuickFillTest, ALineIsTakenOnlyInTheCodesOwnLetterCase) {
    // "M" is not the product of "m2501": nothing is filled, the check is still sent.
    host.amountLines = {QStringLiteral("M,3,4,2,0,1"), QStringLiteral("M2501,5,6,2,0,1")};
    panel.cbbEntrustCode->setEditText(QStringLiteral("m2501"));
    panel.SelectSide(0);
    panel.edtEntrustPrice->setText(QStringLiteral("77"));
    panel.edtEntrustAmount->setText(QStringLiteral("9"));
    panel.QuickFillFromQuoteRow();
    EXPECT_EQ(panel.edtEntrustPrice->text().toStdString(), "77");
    EXPECT_EQ(panel.edtEntrustAmount->text().toStdString(), "9");
    EXPECT_EQ(host.contractQueries.back(), "m2501");

    // The contract's own line comes before its product's, wherever it stands.
    host.amountLines = {QStringLiteral("m,3,4,2,0,1"), QStringLiteral("m2501,5,6,0,0,1")};
    // The contract's line gives 5 lots and offset 0, so the price is the plain ask of 100. The
    // product line would have given 3 lots and 102, capped at 101, so both fields show which line
    // was used.
    panel.QuickFillFromQuoteRow();
    EXPECT_EQ(panel.edtEntrustPrice->text().toStdString(), "100");
    EXPECT_EQ(panel.edtEntrustAmount->text().toStdString(), "5");
}

TEST_F(QuickFillTest, SideChangeRunsItAndAnUnknownRowLeavesThePriceEmpty) {
    // Without a quote row there is no price: 0 would be a market order.
    panel.cbbEntrustCode->setEditText(QStringLiteral("m2505"));
    panel.edtEntrustPrice->setText(QStringLiteral("3100"));
    panel.cbbEntrustBS->setCurrentIndex(0);
    panel.cbbEntrustBSChange();
    EXPECT_EQ(panel.edtEntrustPrice->text().toStdString(), "");
    // The lots come from the product line "m" and need no quote, so a missing row empties just the
    // price.
    EXPECT_EQ(panel.edtEntrustAmount->text().toStdString(), "3");
    EXPECT_EQ(host.contractQueries, std::vector<std::string>{"m2505"});

    // With the price link off a side change runs no quick fill, so the contract is not asked for
    // again and the count stays at 1.
    host.priceLink = false;
    panel.cbbEntrustBS->setCurrentIndex(1);
    panel.cbbEntrustBSChange();
    EXPECT_EQ(host.contractQueries.size(), 1u);
}

// The host gets 36 shortcuts named by index. Digits take 0 to 9 and letters 10 to 35 in either
// case, so b is 11 and Z is 35. Longer texts and other characters stay as typed, and so does a
// character whose shortcut is empty.
TEST_F(OrderPanelTest, OneCharacterCodeBecomesItsShortcutContract) {
    for (int i = 0; i < 36; ++i) {
        host.shortcuts << QStringLiteral("c%1").arg(i);
    }
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {{"b", "c11"}, {"7", "c7"}, {"Z", "c35"}, {"ab", "ab"}, {"-", "-"}};
    for (const auto& c : cases) {
        panel.cbbEntrustCode->setEditText(QString::fromLatin1(c.typed));
        panel.cbbEntrustCodeChange();
        EXPECT_EQ(panel.cbbEntrustCode->currentText().toStdString(), c.shown) << c.typed;
    }
    host.shortcuts.clear();
    panel.cbbEntrustCode->setEditText(QStringLiteral("b"));
    panel.cbbEntrustCodeChange();
    EXPECT_EQ(panel.cbbEntrustCode->currentText().toStdString(), "b");
}

TEST_F(OrderPanelTest, ArrowKeysStepPriceAndLotsByTheSettings) {
    ControlTag::setTag(panel.edtEntrustPrice, 1000);
    // A pair of arrows set to move between fields is not free for stepping. With up/down as tab
    // keys right and left change the price, without that up and down do; when both pairs move the
    // focus, right leaves the price at 3100.
    const struct {
        bool upDown;
        bool leftRight;
        int key;
        const char* price;
        const char* lots;
        bool usedUp;
    } cases[] = {{true, false, Qt::Key_Right, "3101", "2", true},
                 {true, false, Qt::Key_Left, "3099", "2", true},
                 {false, false, Qt::Key_Up, "3101", "2", true},
                 {false, true, Qt::Key_Down, "3099", "2", true},
                 {true, true, Qt::Key_Right, "3100", "2", false},
                 {true, false, Qt::Key_A, "3100", "2", false}};
    for (const auto& c : cases) {
        host.upDownTab = c.upDown;
        host.leftRightTab = c.leftRight;
        panel.edtEntrustPrice->setText(QStringLiteral("3100"));
        // The handler takes the key by reference and sets it to 0 once it has used it up, so a
        // copy is passed and the table stays as it is. A key it leaves alone keeps its value for
        // further handling.
        int key = c.key;
        panel.cbbEntrustCodeKeyDown(panel.edtEntrustPrice, key, Qt::NoModifier);
        EXPECT_EQ(panel.edtEntrustPrice->text().toStdString(), c.price) << c.key;
        EXPECT_EQ(key == 0, c.usedUp) << c.key;
    }
    // With neither pair used as tab keys the arrows are free to step, and the lots go from 2 to 1.
    // The open/close box gets an arrow under the same settings and has to keep it for its own
    // list.
    host.upDownTab = false;
    host.leftRightTab = false;
    int key = Qt::Key_Down;
    panel.cbbEntrustCodeKeyDown(panel.edtEntrustAmount, key, Qt::NoModifier);
    EXPECT_EQ(panel.edtEntrustAmount->text().toStdString(), "1");
    key = Qt::Key_Up;
    panel.cbbEntrustCodeKeyDown(panel.cbbEntrustKP, key, Qt::NoModifier);
    EXPECT_EQ(key, Qt::Key_Up); // other fields keep their arrows
}

TEST_F(QuickFillTest, EnterInTheCodeBoxRunsTheQuickFill) {
    panel.cbbEntrustCode->setEditText(QStringLiteral("M2501"));
    // The fixture's side is sell, so the product line "m,3,4,2,0,1" gives its second lots number,
    // 4. The query then goes out once and for the lower-case code.
    int key = Qt::Key_Return;
    panel.cbbEntrustCodeKeyDown(panel.cbbEntrustCode, key, Qt::NoModifier);
    EXPECT_EQ(panel.edtEntrustAmount->text().toStdString(), "4");
    EXPECT_EQ(host.contractQueries, std::vector<std::string>{"m2501"});
}

TEST_F(OrderPanelTest, FillOfAnOpeningOrderPreparesItsClosingOrder) {
    TradingCodeEntry entry{};
    Put(entry.exchange, "F2");
    Put(entry.futuresAccount, "DL80001");
    // Two codes of the same exchange are offered, and DL80002 is not the first, so its selection
    // shows that it was taken from the fill.
    TradingCodeEntry second = entry;
    Put(second.futuresAccount, "DL80002");
    host.tradingCodes = {entry, second};
    panel.cbbEntrustKP->setCurrentIndex(1);
    panel.edtEntrustAmount->setText(QStringLiteral("3"));
    // The panel holds a closing sell of 3 lots: a bought fill of 2 adds up to 5.
    panel.FillClosingFromTrade(QStringLiteral("m2501"), QStringLiteral("投机"),
                               QStringLiteral("买入"), QStringLiteral("DL80002"),
                               QStringLiteral("大连"), 2);
    EXPECT_EQ(panel.edtEntrustAmount->text().toStdString(), "5");
    EXPECT_EQ(ControlTag::hint(panel.cbbEntrustBS).toStdString(), "2");
    EXPECT_EQ(panel.cbbEntrustKP->currentIndex(), 1);
    EXPECT_EQ(panel.cbbFutuAccount->currentText().toStdString(), "DL80002");
    EXPECT_TRUE(panel.edtEntrustPrice->text().isEmpty());
    EXPECT_EQ(host.contractQueries.back(), "m2501");

    // A sold fill while the panel sells is another position: its own lots only.
    panel.FillClosingFromTrade(QStringLiteral("m2501"), QStringLiteral("投机"),
                               QStringLiteral("卖出"), QStringLiteral("DL80001"),
                               QStringLiteral("大连"), 4);
    // The panel held 5 lots to sell, and the fill of 4 needs a buy to close it. Adding up would
    // give 9, so the old lots are replaced and not carried over.
    EXPECT_EQ(panel.edtEntrustAmount->text().toStdString(), "4");
    EXPECT_EQ(ControlTag::hint(panel.cbbEntrustBS).toStdString(), "1");
}

TEST_F(OrderPanelTest, ShanghaiFillClosesTodayAndHedgeFollowsTheFill) {
    TradingCodeEntry entry{};
    Put(entry.exchange, "F3");
    Put(entry.futuresAccount, "SH0001");
    host.tradingCodes = {entry};
    // The exchange arrives by its Chinese name and must lead to F3, although the fixture's hint
    // says F2. A position opened just now counts as today's there, so the closing item is 4 and
    // not 2.
    panel.FillClosingFromTrade(QStringLiteral("cu2501"), QStringLiteral("套保"),
                               QStringLiteral("卖出"), QStringLiteral("SH0001"),
                               QStringLiteral("上海"), 1);
    EXPECT_EQ(panel.cbbEntrustKP->currentText().toStdString(), "4 平今仓");
    EXPECT_EQ(ControlTag::hint(panel.cbbEntrustKP).toStdString(), "4");
    EXPECT_TRUE(panel.chkHedge->isChecked());
    EXPECT_EQ(panel.edtEntrustAmount->text().toStdString(), "1");
}

TEST_F(OrderPanelTest, ChangedFollowPriceBecomesFixedWithAutoToStable) {
    panel.lblEntrustPriceDblClick();
    Type(panel.edtEntrustPrice, QStringLiteral("1"));
    // Typing alone does not end the follow mode. Just with the AutoToStable setting does a changed
    // price become a fixed one, which is also saved; the step buttons count as a change as well.
    EXPECT_EQ(ControlTag::tag(panel.lblEntrustPrice), 1);
    host.autoToStable = true;
    Type(panel.edtEntrustPrice, QStringLiteral("2"));
    EXPECT_EQ(ControlTag::tag(panel.lblEntrustPrice), 0);
    EXPECT_EQ(host.savedPriceMode, 0);
    panel.lblEntrustPriceDblClick();
    panel.udEntrustPriceClick(true);
    EXPECT_EQ(panel.lblEntrustPrice->text().toStdString(), "固定价");
}

TEST_F(OrderPanelTest, CodeListHoldsEachShortcutContractOnce) {
    // Four shortcuts with an empty one and a repeated one make two list entries. Filling the list
    // must also leave the text in the box alone, which is easily lost when combo box items are
    // replaced.
    host.shortcuts = {QStringLiteral("m2501"), QString(), QStringLiteral("y2501"),
                      QStringLiteral("m2501")};
    panel.cbbEntrustCodeDropDown();
    ASSERT_EQ(panel.cbbEntrustCode->count(), 2);
    EXPECT_EQ(panel.cbbEntrustCode->itemText(1).toStdString(), "y2501");
    EXPECT_EQ(panel.cbbEntrustCode->currentText().toStdString(), "m2501");
}

} // namespace

TEST_F(OrderPanelTest, ACardFillsThePanelAndItsExchangeDecidesTheCloseTodayItems) {
    // Reads the items afresh on each call and keeps their first character, which is the open/close
    // code, so both cards can be compared with short lists.
    const auto kpItems = [&] {
        QStringList items;
        for (int i = 0; i < panel.cbbEntrustKP->count(); ++i)
            items << panel.cbbEntrustKP->itemText(i).left(1);
        return items;
    };
    // The card's fields are contract, exchange, price step, side, open/close, lots and price, with
    // two more numbers after them. Step 10 becomes the tag 10000, side 2 selects index 1 and
    // open/close 4 selects index 2.
    panel.FillFromCard(QStringLiteral("cu2501|F3|10|2|4|0|75000|79000|71000").split('|'));
    EXPECT_EQ(panel.cbbEntrustCode->currentText(), QStringLiteral("cu2501"));
    EXPECT_EQ(ControlTag::hint(panel.cbbEntrustCode), QStringLiteral("F3"));
    EXPECT_EQ(kpItems(), (QStringList{"1", "2", "4", "6"}));
    EXPECT_EQ(panel.cbbEntrustKP->currentIndex(), 2);
    EXPECT_EQ(panel.cbbEntrustBS->currentIndex(), 1);
    EXPECT_EQ(panel.edtEntrustPrice->text(), QStringLiteral("75000"));
    EXPECT_TRUE(panel.edtEntrustAmount->text().isEmpty()) << "lots 0 leave the field empty";
    EXPECT_EQ(panel.PriceStepTag(), 10000);
    EXPECT_EQ(host.contractQueries.back(), "cu2501");
    // The card brings its own price, so the price check goes out at once, already with the card's
    // side and open/close code.
    EXPECT_EQ(host.priceChecks.back(), "cu2501,2,4,75000,0");

    // Another exchange takes the close-today items away; the selection on one goes to 0.
    panel.FillFromCard(QStringLiteral("m2501|F2|0.7|1|9|3|3050|3300|2900").split('|'));
    EXPECT_EQ(kpItems(), (QStringList{"1", "2"}));
    EXPECT_EQ(panel.cbbEntrustKP->currentIndex(), 0);
    EXPECT_EQ(panel.cbbEntrustBS->currentIndex(), 0);
    EXPECT_EQ(panel.edtEntrustAmount->text(), QStringLiteral("3"));
    EXPECT_EQ(panel.PriceStepTag(), 700);
}

namespace {

// The panel on screen and active, so that the keys go where the focus is.
void ShowActive(QWidget& panel) {
    panel.show();
    panel.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
}

// Presses Enter where the focus is, as often as asked, and notes where it went.
std::vector<QWidget*> EnterThrough(int times) {
    std::vector<QWidget*> visited;
    for (int i = 0; i < times; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        visited.push_back(QApplication::focusWidget());
    }
    return visited;
}

} // namespace

TEST_F(OrderPanelTest, KeyboardAlonePlacesTheOrderAndFocusesTheDefaultField) {
    panel.edtEntrustPrice->clear();
    panel.edtEntrustAmount->clear();
    ShowActive(panel);
    panel.cbbEntrustCode->setFocus();
    // The trading code, filled from the code, is passed by.
    EXPECT_EQ(EnterThrough(3), (std::vector<QWidget*>{panel.cbbEntrustBS, panel.cbbEntrustKP,
                                                      panel.edtEntrustPrice}));
    // Goes through the field's key handling instead of setText, so the order that is sent later
    // really comes from the keyboard alone.
    QTest::keyClicks(panel.edtEntrustPrice, QStringLiteral("3120"));
    EXPECT_EQ(EnterThrough(1), std::vector<QWidget*>{panel.edtEntrustAmount});
    QTest::keyClicks(panel.edtEntrustAmount, QStringLiteral("3"));
    EXPECT_EQ(EnterThrough(1), std::vector<QWidget*>{panel.btnEntrust});
    // Reaching the button must not send yet; just the next Enter, pressed on the button itself,
    // does.
    ASSERT_TRUE(host.sent.empty());
    // Enter on the order button sends; the host's default field (4) takes the focus.
    EXPECT_EQ(EnterThrough(1), std::vector<QWidget*>{panel.edtEntrustPrice});
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(FixedText::read(host.sent[0].contract_code), "m2501");
    EXPECT_EQ(FixedText::read(host.sent[0].entrust_amount), "3");
    EXPECT_EQ(FixedText::read(host.sent[0].futu_entrust_price), "3120");
    EXPECT_TRUE(panel.edtEntrustAmount->text().isEmpty());
}

// Tab walks the fields as they stand, the trading code too, the same both ways; Enter and
// Down from the code pass the trading code, which the code fills, while Up from the side
// reaches it.
TEST_F(OrderPanelTest, TabStopsAtTheTradingCodeBothWaysWhileEnterFromTheCodePassesIt) {
    ShowActive(panel);
    panel.cbbEntrustCode->setFocus();
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QWidget* lands;
    } steps[] = {
        {Qt::Key_Tab, Qt::NoModifier, panel.cbbFutuAccount},
        {Qt::Key_Tab, Qt::NoModifier, panel.cbbEntrustBS},
        {Qt::Key_Tab, Qt::ShiftModifier, panel.cbbFutuAccount},
        {Qt::Key_Tab, Qt::ShiftModifier, panel.cbbEntrustCode},
        {Qt::Key_Return, Qt::NoModifier, panel.cbbEntrustBS},
        {Qt::Key_Up, Qt::NoModifier, panel.cbbFutuAccount},
        {Qt::Key_Up, Qt::NoModifier, panel.cbbEntrustCode},
        {Qt::Key_Down, Qt::NoModifier, panel.cbbEntrustBS},
        {Qt::Key_Tab, Qt::ShiftModifier, panel.cbbFutuAccount},
        {Qt::Key_Down, Qt::NoModifier, panel.cbbEntrustBS},
    };
    const auto name = [](const QWidget* widget) {
        return widget ? widget->objectName().toStdString() : std::string("nowhere");
    };
    for (const auto& step : steps) {
        QWidget* from = QApplication::focusWidget();
        QTest::keyClick(from, step.key, step.modifiers);
        EXPECT_EQ(name(QApplication::focusWidget()), name(step.lands))
            << QKeySequence(step.key | step.modifiers).toString().toStdString() << " from "
            << name(from);
        // Sets the focus where the step should have led, so that one wrong step is reported once
        // and does not shift all those after it.
        step.lands->setFocus();
    }
    // A click still reaches it while the code box has the focus.
    panel.cbbEntrustCode->setFocus();
    // The click also opens the list, and an open popup takes the keys and the focus. It is closed
    // and the events are handled before the focus is compared.
    QTest::mouseClick(panel.cbbFutuAccount, Qt::LeftButton);
    QApplication::processEvents();
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), panel.cbbFutuAccount);
}

TEST_F(OrderPanelTest, TheTradingCodesListDropsDownWideAndItsLabelAsksForAnEmptyList) {
    ShowActive(panel);
    // The box is held at 60 pixels and then given a long entry. The list must become wider than
    // its box, as the entry could not be read otherwise.
    panel.cbbFutuAccount->setFixedWidth(60);
    panel.cbbFutuAccount->addItem(QStringLiteral("SH0000000001|投机|上海期货交易所"));
    QTest::mouseClick(panel.cbbFutuAccount, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_GT(panel.cbbFutuAccount->view()->minimumWidth(), 60);
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();

    // What counts is the host's list of trading codes and not the items in the box: one entry,
    // even an empty one, is enough to stop the query. The counter is reset per row because both
    // share the host.
    const struct {
        const char* what;
        bool listed;
        int queries;
    } cases[] = {{"empty list", false, 1}, {"codes known", true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host.accountQueries = 0;
        host.tradingCodes.clear();
        if (c.listed)
            host.tradingCodes.push_back(TradingCodeEntry{});
        QTest::mouseDClick(panel.lblFutuAccount, Qt::LeftButton);
        EXPECT_EQ(host.accountQueries, c.queries);
    }
}

TEST_F(OrderPanelTest, TheUsersFieldOrderIsTheTabOrderAndTheOrderButtonFollows) {
    const struct {
        const char* order;
        std::vector<QWidget*> chain;
    } cases[] = {
        {"数量|价格|开平|买卖|合约|",
         {panel.edtEntrustAmount, panel.edtEntrustPrice, panel.cbbEntrustKP, panel.cbbEntrustBS,
          panel.cbbEntrustCode, panel.btnEntrust}},
        // A misspelt name lays the fields out in their designed order.
        {"数量|价钱|开平|买卖|合约|",
         {panel.cbbEntrustCode, panel.cbbEntrustBS, panel.cbbEntrustKP, panel.edtEntrustPrice,
          panel.edtEntrustAmount, panel.btnEntrust}},
    };
    ShowActive(panel);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        panel.ArrangeTabOrder(EntrustFieldOrder::Digits(QString::fromUtf8(c.order)));
        // The walk starts at the first field of the row's chain, so as many Enters as there are
        // widgets left must end on the order button. The trading code is in neither chain, since
        // Enter passes it by.
        c.chain.front()->setFocus();
        const std::vector<QWidget*> rest(c.chain.begin() + 1, c.chain.end());
        EXPECT_EQ(EnterThrough(static_cast<int>(rest.size())), rest);
    }
}

TEST_F(OrderPanelTest, TheFieldsStandTopToBottomInTheUsersOrder) {
    const struct {
        const char* order;
        std::vector<QWidget*> column;
    } cases[] = {
        {"数量|价格|开平|买卖|合约|",
         {panel.edtEntrustAmount, panel.edtEntrustPrice, panel.cbbEntrustKP, panel.cbbEntrustBS,
          panel.cbbEntrustCode, panel.cbbFutuAccount}},
        {"价格|合约|买卖|开平|数量|",
         {panel.edtEntrustPrice, panel.cbbEntrustCode, panel.cbbFutuAccount, panel.cbbEntrustBS,
          panel.cbbEntrustKP, panel.edtEntrustAmount}},
        {"合约|价钱|开平|买卖|数量|",
         {panel.cbbEntrustCode, panel.cbbFutuAccount, panel.cbbEntrustBS, panel.cbbEntrustKP,
          panel.edtEntrustPrice, panel.edtEntrustAmount}},
    };
    // 600 pixels of height leave room for the whole column, so the order is compared without
    // fields being squeezed or cut off.
    panel.resize(240, 600);
    panel.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        panel.ArrangeFields(EntrustFieldOrder::Digits(QString::fromUtf8(c.order)));
        QApplication::processEvents();
        // Compares neighbours from top to bottom. The trading code stands directly below the
        // contract in all three columns, although it has no name of its own in the order text.
        for (std::size_t i = 1; i < c.column.size(); ++i)
            EXPECT_LT(c.column[i - 1]->y(), c.column[i]->y())
                << c.column[i]->objectName().toStdString();
        // The hedge box stands beside the side box.
        EXPECT_EQ(panel.chkHedge->geometry().center().y() / 4,
                  panel.cbbEntrustBS->geometry().center().y() / 4);
        EXPECT_TRUE(panel.edtEntrustAmount->isVisible());
    }
}

TEST_F(OrderPanelTest, HiddenBestPricesMoveTheOtherInformationFieldsUp) {
    panel.resize(240, 600);
    panel.show();
    QApplication::processEvents();
    // Noted while both best prices are still shown; after they are hidden the money field must
    // stand higher than this, so no gap is left where they were.
    const int money = panel.lbledtEnableMoney->y();
    EXPECT_LT(panel.lbledtBuyPrice->y(), panel.lbledtSellPrice->y());
    EXPECT_LT(panel.lbledtSellPrice->y(), money);
    EXPECT_LT(panel.lbledtMaxEnableAmount->y(), panel.lbledtDownLimit->y());
    EXPECT_LT(panel.lbledtDownLimit->y(), panel.lbledtUpLimit->y());
    panel.ArrangeInfoFields(true);
    QApplication::processEvents();
    EXPECT_FALSE(panel.lbledtBuyPrice->isVisible());
    EXPECT_FALSE(panel.lbledtSellPrice->isVisible());
    EXPECT_LT(panel.lbledtEnableMoney->y(), money);
    panel.ArrangeInfoFields(false);
    EXPECT_TRUE(panel.lbledtBuyPrice->isVisible());
}

TEST_F(OrderPanelTest, AFillOfThePanelsContractAsksForItsDataAgain) {
    // The fill's contract is compared without blanks and letter case, so " M2501 " counts as
    // m2501. Without a price just the contract is checked, another contract asks for nothing, and
    // an empty panel matches no fill.
    const struct {
        const char* code;
        const char* price;
        const char* fill;
        std::vector<std::string> contractChecks;
        std::vector<std::string> priceChecks;
    } cases[] = {
        {"m2501", "3100", " M2501 ", {"m2501"}, {"m2501,2,1,3100,0"}},
        {"m2501", "", "m2501", {"m2501"}, {}},
        {"m2501", "3100", "m2505", {}, {}},
        {"", "3100", "m2501", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fill);
        host.contractQueries.clear();
        host.priceChecks.clear();
        panel.cbbEntrustCode->setEditText(QString::fromUtf8(c.code));
        panel.edtEntrustPrice->setText(QString::fromUtf8(c.price));
        // A left-over answer is put in so that its removal can be seen: it has to go when the
        // contract matches and stay when it does not.
        panel.lbledtEnableAmount->setText(QStringLiteral("7"));
        panel.RefreshAfterReturn(QString::fromUtf8(c.fill));
        EXPECT_EQ(host.contractQueries, c.contractChecks);
        EXPECT_EQ(host.priceChecks, c.priceChecks);
        // The lots answer of the old position is not left standing.
        EXPECT_EQ(panel.lbledtEnableAmount->text().isEmpty(), !c.contractChecks.empty());
    }
}

TEST_F(OrderPanelTest, APositionRowFillsTheClosingOrderByTheClickedColumn) {
    using Column = OrderPanel::PositionFill::Column;
    // With 3 lots of today and 5 older ones, a click on the total gives close today with 3 if
    // today goes first, otherwise the combined item with 3 + 5 = 8, or plain close with 5 when
    // that item is switched off. Dalian makes no difference by day, so its total closes 2 + 4 = 6
    // at once.
    const struct {
        const char* exchange;
        bool longSide;
        Column column;
        long long today, his;
        bool firstToday, todayAndClose;
        const char* kp; // the open/close item chosen
        const char* lots;
        int items; // open/close items offered afterwards
    } cases[] = {
        // Shanghai long, 3 today and 5 from earlier days.
        {"F3", true, Column::HisOpen, 3, 5, true, true, "2 平仓", "5", 4},
        {"F3", true, Column::TodayOpen, 3, 5, true, true, "4 平今仓", "3", 4},
        {"F3", true, Column::TotalEnable, 3, 5, true, true, "4 平今仓", "3", 4},
        {"F3", true, Column::TotalEnable, 3, 5, false, true, "6 平今+平仓", "8", 4},
        {"F3", true, Column::TotalEnable, 3, 5, false, false, "2 平仓", "5", 3},
        // A today cell of 0 counts as the total; with nothing from earlier days, today.
        {"F3", true, Column::TodayOpen, 0, 5, true, false, "2 平仓", "5", 3},
        {"F3", true, Column::TotalEnable, 4, 0, true, false, "4 平今仓", "4", 3},
        // Dalian short: buy to close, and no close-today item.
        {"F2", false, Column::TodayOpen, 2, 4, true, true, "2 平仓", "2", 2},
        {"F2", false, Column::TotalEnable, 2, 4, true, true, "2 平仓", "6", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.exchange) + " " + c.kp + " " + c.lots);
        host.closeTodayAndClose = c.todayAndClose;
        host.firstCloseToday = c.firstToday;
        host.contractQueries.clear();
        OrderPanel::PositionFill fill;
        // The blanks around the code must be gone both in the box and in the query sent to the
        // host.
        fill.code = QStringLiteral(" cu2501 ");
        fill.exchange = QString::fromLatin1(c.exchange);
        fill.longSide = c.longSide;
        fill.column = c.column;
        fill.todayOpen = c.today;
        fill.hisOpen = c.his;
        fill.totalEnable = c.today + c.his;
        ASSERT_TRUE(panel.FillFromPosition(fill));
        EXPECT_EQ(panel.cbbEntrustCode->currentText().toStdString(), "cu2501");
        EXPECT_EQ(ControlTag::hint(panel.cbbEntrustBS).toStdString(), c.longSide ? "2" : "1");
        EXPECT_EQ(panel.cbbEntrustKP->currentText().toStdString(), c.kp);
        EXPECT_EQ(ControlTag::hint(panel.cbbEntrustKP).toStdString(), std::string(1, c.kp[0]));
        EXPECT_EQ(panel.cbbEntrustKP->count(), c.items);
        EXPECT_EQ(panel.edtEntrustAmount->text().toStdString(), c.lots);
        // The price stays empty until the contract answer arrives, so an old price cannot slip
        // into the closing order.
        EXPECT_TRUE(panel.edtEntrustPrice->text().isEmpty());
        EXPECT_EQ(host.contractQueries, std::vector<std::string>{"cu2501"});
    }
}

TEST_F(OrderPanelTest, APositionFillTakesHedgeByExchangeAndItsPriceFromTheNextAnswer) {
    host.priceLink = true;
    panel.chkHedge->setChecked(true);
    OrderPanel::PositionFill fill;
    fill.code = QStringLiteral("IF2501");
    fill.exchange = QStringLiteral("F4");
    fill.longSide = true;
    fill.hisOpen = 2;
    fill.totalEnable = 2;
    ASSERT_TRUE(panel.FillFromPosition(fill));
    // The fourth exchange's trading code carries the hedge kind: the box stays.
    EXPECT_TRUE(panel.chkHedge->isChecked());
    // On F1 the box is cleared although the row says hedged, while the same flag on F3 checks it.
    // Both the exchange and the flag therefore decide.
    fill.exchange = QStringLiteral("F1");
    fill.hedged = true;
    ASSERT_TRUE(panel.FillFromPosition(fill));
    EXPECT_FALSE(panel.chkHedge->isChecked());
    fill.code = QStringLiteral("cu2501");
    fill.exchange = QStringLiteral("F3");
    ASSERT_TRUE(panel.FillFromPosition(fill));
    EXPECT_TRUE(panel.chkHedge->isChecked());
    // No lots of the price link came in while the side turned.
    EXPECT_EQ(panel.edtEntrustAmount->text().toStdString(), "2");
    panel.ApplyContractCheck(ShanghaiAnswer(), 10000);
    EXPECT_EQ(panel.edtEntrustPrice->text().toStdString(), "75000"); // a sell takes the bid
}

TEST_F(OrderPanelTest, APositionWithNoLotsLeavesOpenCloseAndLotsAlone) {
    OrderPanel::PositionFill fill;
    fill.code = QStringLiteral("m2501");
    fill.exchange = QStringLiteral("F2");
    fill.longSide = true;
    // No lots are set and the click is on the earlier days' column, so there is nothing to close.
    // The fill returns false and leaves open selected, and the 2 lots of the fixture must not stay
    // behind under the new contract.
    fill.column = OrderPanel::PositionFill::Column::HisOpen;
    panel.cbbEntrustKP->setCurrentIndex(0);
    EXPECT_FALSE(panel.FillFromPosition(fill));
    EXPECT_EQ(panel.cbbEntrustKP->currentIndex(), 0);
    EXPECT_TRUE(panel.edtEntrustAmount->text().isEmpty());
}

TEST_F(OrderPanelTest, TheHorizontalStripPutsTheFieldsSideBySideAndTheInformationInARow) {
    panel.resize(1100, 300);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    // Maps positions into the panel's own coordinates, since a widget's x() and y() are relative
    // to its direct parent and could not be compared between fields placed in different
    // containers.
    const auto x = [&](QWidget* field) { return field->mapTo(&panel, QPoint()).x(); };
    const auto y = [&](QWidget* field) { return field->mapTo(&panel, QPoint()).y(); };
    panel.SetHorizontal(true);
    // Lots first, contract last, as a user may order the fields.
    panel.ArrangeFields(QStringLiteral("54321"));
    QTest::qWait(20);                                        // the layout settles
    EXPECT_LT(x(panel.chkHedge), x(panel.edtEntrustAmount)); // the hedge box first
    EXPECT_LT(x(panel.edtEntrustAmount), x(panel.edtEntrustPrice));
    EXPECT_LT(x(panel.edtEntrustPrice), x(panel.cbbEntrustKP));
    EXPECT_LT(x(panel.cbbEntrustKP), x(panel.cbbEntrustBS));
    EXPECT_LT(x(panel.cbbEntrustBS), x(panel.cbbEntrustCode));
    EXPECT_LT(x(panel.cbbEntrustCode), x(panel.cbbFutuAccount));
    EXPECT_LT(x(panel.cbbFutuAccount), x(panel.btnEntrust)); // the buttons after the fields
    // Leaves out the trading code and the buttons: their place in the strip is checked from left
    // to right above, and no common top edge is asked of them.
    for (QWidget* field : std::initializer_list<QWidget*>{panel.edtEntrustPrice, panel.cbbEntrustKP,
                                                          panel.cbbEntrustBS, panel.cbbEntrustCode})
        EXPECT_EQ(y(field), y(panel.edtEntrustAmount)) << field->objectName().toStdString();
    EXPECT_LT(y(panel.lblEntrustPrice), y(panel.edtEntrustPrice)); // each label above its field
    EXPECT_EQ(y(panel.lbledtUpLimit), y(panel.lbledtBuyPrice));    // the information in a row
    EXPECT_LT(x(panel.lbledtBuyPrice), x(panel.lbledtUpLimit));
    EXPECT_GT(y(panel.lbledtBuyPrice), y(panel.edtEntrustAmount));
    // The price mode stands before its price.
    EXPECT_EQ(panel.edtEntrustAmount->nextInFocusChain(), panel.lblEntrustPrice);
    EXPECT_EQ(panel.lblEntrustPrice->nextInFocusChain(), panel.edtEntrustPrice);
    // Tab as the eye reads the strip: the hedge box first.
    EXPECT_EQ(panel.chkHedge->nextInFocusChain(), panel.edtEntrustAmount);

    // Switching back must undo the strip completely: contract and lots share a left edge again,
    // the button stands below the fields, and the information is stacked below the button instead
    // of lying in a row.
    panel.SetHorizontal(false);
    panel.ArrangeFields(QStringLiteral("12345"));
    QTest::qWait(20);
    EXPECT_EQ(x(panel.cbbEntrustCode), x(panel.edtEntrustAmount));
    EXPECT_LT(y(panel.cbbEntrustCode), y(panel.edtEntrustAmount));
    EXPECT_LT(y(panel.edtEntrustAmount), y(panel.btnEntrust));
    EXPECT_LT(y(panel.btnEntrust), y(panel.lbledtBuyPrice));
    EXPECT_LT(y(panel.lbledtBuyPrice), y(panel.lbledtUpLimit));
    // In the panel the hedge box follows the side it stands beside.
    EXPECT_EQ(panel.cbbEntrustBS->nextInFocusChain(), panel.chkHedge);
    EXPECT_EQ(panel.chkHedge->nextInFocusChain(), panel.cbbEntrustKP);
}
