/*
 * Drives the small order window without a trading server: the tests type into its order panel,
 * click its buttons and hand it server answers, then read back the widgets and what the host
 * recorded. Data runs two ways: contract checks and order results enter through OnContractChecked
 * and OnOrderSent, and orders leave the panel through SendEntrust. The fixture builds one window
 * per test over a recording host, with callbacks that share the fixture's flags. Tests that depend
 * on keyboard focus or layout show the window first and wait until it is exposed or active.
 */
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "AnswerBuilder.h"
#include "ControlTag.h"
#include "FixedText.h"
#include "IOrderRoad.h"
#include "MessageBoxService.h"
#include "OrderPanel.h"
#include "OrderPanelHostBase.h"
#include "ScopedService.h"
#include "ScriptedMessageBoxService.h"
#include "StringGrid.h"
#include "THqData.h"
#include "TfrmMiniEntrust.h"

namespace {

// Stands in for the main window on both interfaces at once. Requests from the panel are only
// stored, so a test can tell an action that reached the main window from one that stayed in the
// small window.
class MiniHost : public OrderPanelHostBase, public IOrderRoad {
public:
    bool IsTradeLinkUp() const override { return true; }
    bool AutoJumpToQuery() const override { return true; }
    int NormalDefaultKp() const override { return 1; }
    // Returning true tells the panel that the order went out, which lets it clear its fields. The
    // record is copied, so it can still be read after the panel has moved on.
    bool SendEntrust(const OrderInput& record, int, const std::string&) override {
        sent.push_back(record);
        return true;
    }
    bool SendArbitEntrust(const ArbitOrderInput&, const std::string&) override { return false; }
    void ShowReturnMessage(int kind, const QString& text) override {
        mainMessages.push_back(QString::number(kind) + text);
    }
    void QueryContractInfo(const QString& code) override { checks.push_back(code); }
    void SaveFlashEntrustPrice(int tag) override { savedModes.push_back(tag); }
    void ShowOrderPage() override { ++pageJumps; }
    QString NormalizeContractCode(const QString& code) const override { return code; }
    // The lookup is case-sensitive and knows one contract. NormalizeContractCode hands codes back
    // unchanged, so M2501 finds nothing here and the lower-case form has to come from the contract
    // answer.
    QString FindContractEntry(const QString& code) const override {
        return code == u"m2501" ? QStringLiteral("F2,m2501,豆粕2501,10,1") : QString();
    }
    bool UsePriceLink() const override { return priceLink; }
    QStringList DefaultAmountLines() const override { return amountLines; }
    const StringGrid* QuickFillGrid() const override { return quoteGrid; }
    // The single account belongs to exchange F2, the same exchange the tests pass to
    // ContractAnswer. That match is what lets DL80001 appear in the account box after an answer.
    std::vector<TradingCodeEntry> TradingCodes() const override {
        TradingCodeEntry entry{};
        FixedText::write(entry.exchange, "F2");
        FixedText::write(entry.futuresAccount, "DL80001");
        return {entry};
    }

    std::vector<OrderInput> sent;
    QStringList mainMessages;
    QStringList checks;
    std::vector<int> savedModes;
    int pageJumps = 0;
    bool priceLink = false;
    QStringList amountLines;
    // Borrowed from the test that sets it and not owned. It stays null by default, so there is no
    // quote table unless a test supplies one.
    const StringGrid* quoteGrid = nullptr;
};

// Builds a one-row contract answer in which the values follow the column names by position, so a
// new column needs a value at the same place. Its last price, 3100.4, differs from the prices the
// quick fill test puts in its grid, which shows where a filled price came from.
std::unique_ptr<TBizUnpacker> ContractAnswer(const std::string& exchange) {
    return AnswerBuilder({"futu_exch_type", "contract_code", "futu_price_step", "uplimited_price",
                          "downlimited_price", "sale_low_price", "buy_high_price",
                          "futu_last_price", "enable_balance", "buy_amount", "sale_amount"})
        .Row(
            {exchange, "m2501", "0.2", "3300", "2900", "3101", "3100", "3100.4", "10000", "2", "1"})
        .Reader();
}

class TfrmMiniEntrustTest : public ::testing::Test {
protected:
    // The options must be complete before the window is built from them. Both callbacks capture
    // the fixture and act when called, so a later change of mainBusy reaches the window without
    // building it again. The host is passed twice because it plays both interfaces.
    TfrmMiniEntrustTest() {
        options.fieldOrder = QStringLiteral("45123");
        options.mainMarketBusy = [this] { return mainBusy; };
        options.setOnTop = [this](bool onTop) { onTopCalls.push_back(onTop); };
        mini = std::make_unique<TfrmMiniEntrust>(host, host, options, nullptr);
    }
    OrderPanel& panel() { return mini->Panel(); }

    // Declaration order matters: the scripted message boxes are installed before the window
    // exists, and the window, declared last, is destroyed first, while the host and flags it
    // refers to are still alive.
    ScopedService<MessageBoxService, ScriptedMessageBoxService> boxes;
    MiniHost host;
    TfrmMiniEntrust::Options options;
    bool mainBusy = false;
    std::vector<bool> onTopCalls;
    std::unique_ptr<TfrmMiniEntrust> mini;
};

} // namespace

// The contract is typed in upper case and the answer replaces it with its own spelling. The answer
// also carries a last price, yet a price box the user left empty must stay empty.
TEST_F(TfrmMiniEntrustTest, AContractAnswerFillsTheWindowButLeavesAnEmptyPriceEmpty) {
    panel().cbbEntrustCode->setEditText(QStringLiteral("M2501"));
    // The reader is a temporary that dies at the end of this statement, so the window has to take
    // what it needs during the call.
    mini->OnContractChecked(true, *ContractAnswer("F2"));
    EXPECT_EQ(panel().cbbEntrustCode->currentText(), QStringLiteral("m2501"));
    EXPECT_EQ(ControlTag::hint(panel().cbbEntrustCode), QStringLiteral("F2"));
    // The price box keeps the price step as a whole number in its tag: the answer's 0.2 is
    // expected as 200, that is, in thousandths.
    EXPECT_EQ(ControlTag::tag(panel().edtEntrustPrice), 200);
    EXPECT_EQ(panel().lbledtHoldInfo->text(), QStringLiteral("2/1"));
    EXPECT_EQ(panel().cbbFutuAccount->currentText(), QStringLiteral("DL80001"));
    EXPECT_TRUE(panel().edtEntrustPrice->text().isEmpty());
    EXPECT_TRUE(mini->HintLabel()->text().isEmpty());

    // A failed check speaks only through the red hint. The holdings text from the earlier good
    // answer stays, so a failure does not blank the window.
    mini->OnContractChecked(false, *ContractAnswer("F2"));
    EXPECT_EQ(mini->HintLabel()->text(), QStringLiteral("检查合约代码失败"));
    EXPECT_EQ(mini->HintLabel()->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(panel().lbledtHoldInfo->text(), QStringLiteral("2/1"));
}

// The hint line is for a quick glance and the tooltip for the full text. A failure is shortened to
// a fixed sentence without time or reason, while a success keeps its order number visible.
TEST_F(TfrmMiniEntrustTest, OrderResultsShowInTheHintLine) {
    panel().cbbEntrustCode->setEditText(QStringLiteral("m2501"));
    const QString failure = QStringLiteral("09:30:01 123 ->委托指令发送失败!资金不足");
    mini->OnOrderSent(false, failure);
    EXPECT_EQ(mini->HintLabel()->text(), QStringLiteral("委托指令发送失败！"));
    EXPECT_EQ(mini->HintLabel()->toolTip(), failure);
    EXPECT_EQ(mini->HintLabel()->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // A failed order changed nothing at the server side of the panel's figures, so it must not
    // trigger a new contract query; the successful one below asks exactly once.
    EXPECT_TRUE(host.checks.isEmpty());

    const QString success = QStringLiteral("09:30:02 456 ->委托指令已发出！委托号：17");
    mini->OnOrderSent(true, success);
    // Only the end is compared because the hint may break the answer into lines, and the order
    // number is the part that must survive.
    EXPECT_TRUE(mini->HintLabel()->text().endsWith(QStringLiteral("委托号：17")));
    EXPECT_EQ(mini->HintLabel()->toolTip(), success);
    EXPECT_EQ(mini->HintLabel()->palette().color(QPalette::WindowText), QColor(0, 0, 0));
    // The information fields are asked for again.
    EXPECT_EQ(host.checks, QStringList{QStringLiteral("m2501")});
}

// Two clicks on the same button: the first lacks the lots and must be stopped with a message in
// the window itself, the second is complete and must reach the host once.
TEST_F(TfrmMiniEntrustTest, TheOrderButtonSendsThroughTheMainWindowAndFaultsStayInTheWindow) {
    mini->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(mini.get()));
    panel().cbbEntrustCode->setEditText(QStringLiteral("m2501"));
    // No contract answer is fed in this test, so the account has to be put into the box by hand.
    panel().cbbFutuAccount->addItem(QStringLiteral("DL80001"));
    // Side indexes start at 0, so index 1 is the second entry and leaves in the record as "2", the
    // code for a sell.
    panel().SelectSide(1);
    panel().edtEntrustPrice->setText(QStringLiteral("3100"));
    QTest::mouseClick(panel().btnEntrust, Qt::LeftButton);
    EXPECT_EQ(mini->HintLabel()->text(), QStringLiteral("请输入委托手数！"));
    EXPECT_TRUE(host.sent.empty());
    EXPECT_TRUE(host.mainMessages.isEmpty());

    // Taken before the order is sent, to compare with the index afterwards. NormalDefaultKp
    // returns 1, but sending from this window must not put the box back to a default.
    const int kp = panel().cbbEntrustKP->currentIndex();
    panel().edtEntrustAmount->setText(QStringLiteral("00012"));
    QTest::mouseClick(panel().btnEntrust, Qt::LeftButton);
    ASSERT_EQ(host.sent.size(), 1u);
    // The lots travel as the text that was typed: the leading zeros of 00012 are still there in
    // the record.
    EXPECT_EQ(FixedText::read(host.sent[0].entrust_amount), "00012");
    EXPECT_EQ(FixedText::read(host.sent[0].entrust_bs), "2");
    EXPECT_TRUE(mini->HintLabel()->text().isEmpty());
    // The window neither turns the main window's pages nor changes the open/close.
    EXPECT_EQ(host.pageJumps, 0);
    EXPECT_EQ(panel().cbbEntrustKP->currentIndex(), kp);
    // The first field of the user's order (price) takes the focus again.
    EXPECT_TRUE(panel().edtEntrustPrice->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), panel().edtEntrustPrice);
}

// With the field order 45123 the price and the lots come above the contract code, and the side
// above the open/close. The vertical positions are compared, not the tab order.
TEST_F(TfrmMiniEntrustTest, ShowingLaysTheFieldsOutInTheUsersOrderAndFocusesTheFirst) {
    mini->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(mini.get()));
    // Pending layout events have to run first, otherwise the positions read below could be those
    // from before the fields were arranged.
    QApplication::processEvents();
    EXPECT_LT(panel().edtEntrustPrice->y(), panel().edtEntrustAmount->y());
    EXPECT_LT(panel().edtEntrustAmount->y(), panel().cbbEntrustCode->y());
    EXPECT_LT(panel().cbbEntrustBS->y(), panel().cbbEntrustKP->y());
    EXPECT_FALSE(panel().btnMarketOrder->isVisible());
    EXPECT_FALSE(panel().btnCancel->isVisible());
    // Focus can arrive through the event loop after the window is exposed, so the condition is
    // polled instead of being checked once.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return QApplication::focusWidget() == panel().edtEntrustPrice; }));
}

TEST_F(TfrmMiniEntrustTest, TheTopBoxAndThePriceModeStayWithTheWindow) {
    mini->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(mini.get()));
    // On the box itself: the row is wider than the box and its text.
    const QPoint box(8, mini->TopShowBox()->height() / 2);
    QTest::mouseClick(mini->TopShowBox(), Qt::LeftButton, {}, box);
    QTest::mouseClick(mini->TopShowBox(), Qt::LeftButton, {}, box);
    // One call per click, carrying the new state: the first click switches on top on, the second
    // off.
    EXPECT_EQ(onTopCalls, (std::vector<bool>{true, false}));
    QTest::mouseDClick(panel().lblEntrustPrice, Qt::LeftButton);
    EXPECT_EQ(ControlTag::tag(panel().lblEntrustPrice), 1);
    // The new price mode lives in the label's tag only. SaveFlashEntrustPrice on the host must not
    // be called, or the small window would overwrite the main window's stored mode.
    EXPECT_TRUE(host.savedModes.empty());
    // A market order under way in the main window stops the follow price here too.
    EXPECT_FALSE(mini->MarketOrderBusy());
    mainBusy = true;
    panel().cbbEntrustCode->setEditText(QStringLiteral("m2501"));
    panel().edtEntrustPrice->setText(QStringLiteral("3000"));
    // Value initialisation zeroes the quote fields that are not set below, so the panel reads no
    // stray data from them.
    THqData quote{};
    FixedText::write(quote.ContractCode, "m2501");
    quote.SellPrice1 = 3101;
    quote.BuyPrice1 = 3100;
    quote.CurrentPrice = 3100;
    quote.UpLimitPrice = 3300;
    panel().ApplyQuoteToOrderPanel(quote);
    EXPECT_EQ(panel().edtEntrustPrice->text(), QStringLiteral("3000"));
    mainBusy = false;
    // The very same quote is applied again. Only the busy flag changed, so the move from 3000 to
    // the ask of 3101 shows that the flag alone had held the price back.
    panel().ApplyQuoteToOrderPanel(quote);
    EXPECT_EQ(panel().edtEntrustPrice->text(), QStringLiteral("3101"));
}

// The price link's quick fill as the mini window does it: a sell without a bid goes at
// the down limit, a buy without an ask at the up limit, and the order leaves at the
// price the box shows.
TEST_F(TfrmMiniEntrustTest, TheQuickFillPricesByTheBestPricesAndSendsWhatItShows) {
    StringGrid grid;
    for (const char* name :
         {"Code", "CurrentPrice", "BuyPrice1", "SellPrice1", "UpLimitPrice", "DownLimitPrice"}) {
        GridColumn column;
        column.name = QString::fromLatin1(name);
        grid.addColumn(column);
    }
    // Row 0 is the header, so two rows leave exactly one quote, in row 1.
    grid.setRowCount(2);
    host.quoteGrid = &grid;
    host.priceLink = true;
    // For contracts starting with m the line gives 3 lots for a buy, 4 lots for a sell and a price
    // offset of 2. A sell at bid 3100 therefore shows 3098 and a buy at ask 3101 shows 3103.
    host.amountLines = {QStringLiteral("m,3,4,2,0,1")};
    mini->show();
    // Simulated typing and focus changes need an active window, which is a stronger condition than
    // being exposed.
    QApplication::setActiveWindow(mini.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(mini.get()));
    // A dash and an empty cell differ for a buy: with "-" as the ask the price is the last price
    // plus the offset, 3105 + 2 = 3107, and with an empty ask it is the up limit, 3300. A sell
    // goes to the down limit, 2900, in both cases.
    const struct {
        const char* name;
        Qt::Key side;
        const char* bid;
        const char* ask;
        const char* price;
        const char* lots;
        const char* bs;
    } cases[] = {
        {"SellAtTheBidLessTheOffset", Qt::Key_End, "3100", "3101", "3098", "4", "2"},
        {"SellWithoutABidAtTheDownLimit", Qt::Key_End, "-", "3101", "2900", "4", "2"},
        {"SellWithAnEmptyBidAtTheDownLimit", Qt::Key_End, "", "3101", "2900", "4", "2"},
        {"BuyAtTheAskPlusTheOffset", Qt::Key_Home, "3100", "3101", "3103", "3", "1"},
        {"BuyWithoutAnAskAtTheLastPrice", Qt::Key_Home, "3100", "-", "3107", "3", "1"},
        {"BuyWithAnEmptyAskAtTheUpLimit", Qt::Key_Home, "3100", "", "3300", "3", "1"},
    };
    for (const auto& c : cases) {
        // The texts follow the order in which the columns were added above, so the two lists must
        // be changed together.
        int column = 0;
        for (const char* text : {"m2501", "3105", c.bid, c.ask, "3300", "2900"})
            grid.setCell(column++, 1, QString::fromLatin1(text));
        panel().cbbEntrustCode->setEditText(QString());
        // The side is chosen before the contract is entered because price and lots both depend on
        // it. End picks the last entry, the sell, and Home the first, the buy.
        panel().cbbEntrustBS->setFocus();
        QTest::keyClick(panel().cbbEntrustBS, c.side);
        QTest::mouseClick(panel().cbbEntrustCode->lineEdit(), Qt::LeftButton);
        QTest::keyClicks(panel().cbbEntrustCode, QStringLiteral("m2501"));
        QTest::keyClick(panel().cbbEntrustCode, Qt::Key_Return);
        // Plays the server's reply to the contract check. It comes after the Return key, as it
        // would in use, and before the filled values are read.
        mini->OnContractChecked(true, *ContractAnswer("F2"));
        // Read before the order button is clicked, since a successful send empties the price box.
        const QString shown = panel().edtEntrustPrice->text();
        EXPECT_EQ(shown.toStdString(), c.price) << c.name;
        EXPECT_EQ(panel().edtEntrustAmount->text().toStdString(), c.lots) << c.name;
        // Clearing the record for each case lets the size check below catch both a missing order
        // and a doubled one.
        host.sent.clear();
        QTest::mouseClick(panel().btnEntrust, Qt::LeftButton);
        ASSERT_EQ(host.sent.size(), 1u) << c.name << " " << mini->HintLabel()->text().toStdString();
        EXPECT_EQ(QString::fromStdString(FixedText::read(host.sent[0].futu_entrust_price)), shown)
            << c.name;
        EXPECT_EQ(FixedText::read(host.sent[0].entrust_bs), c.bs) << c.name;
    }
}

// The order's answer after 下单 by keys: the window keeps its size, and its hint lines show
// the answer from its start (the time, what happened) to the order number at its end.
TEST_F(TfrmMiniEntrustTest, TheHintLinesShowTheAnswerFromItsStartToTheOrderNumber) {
    mini->show();
    QApplication::setActiveWindow(mini.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(mini.get()));
    const QSize size = mini->size();
    QLabel* hint = mini->HintLabel();
    panel().cbbEntrustCode->setEditText(QStringLiteral("m2501"));
    panel().cbbFutuAccount->addItem(QStringLiteral("DL80001"));
    // The numbers grow from 2 to 12 digits, so the answer needs more room each time while the
    // window must keep its size.
    for (const char* number : {"17", "2104", "123456789012"}) {
        QTest::mouseClick(panel().edtEntrustPrice, Qt::LeftButton);
        QTest::keyClicks(panel().edtEntrustPrice, QStringLiteral("3100"));
        QTest::mouseClick(panel().edtEntrustAmount, Qt::LeftButton);
        QTest::keyClicks(panel().edtEntrustAmount, QStringLiteral("1"));
        host.sent.clear();
        panel().btnEntrust->setFocus(Qt::TabFocusReason);
        // The key goes to whichever widget holds the focus, so the order leaves only if the
        // keyboard path really leads to the button.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_EQ(host.sent.size(), 1u) << hint->text().toStdString();
        const QString answer =
            QStringLiteral("09:30:02 456 ->委托指令已发出！委托号：") + QString::fromLatin1(number);
        mini->OnOrderSent(true, answer);
        QApplication::processEvents();
        EXPECT_EQ(mini->size(), size) << number;
        // The hint's corner is mapped into window coordinates to make sure that no part of the
        // label lies outside the window.
        EXPECT_TRUE(mini->rect().contains(QRect(hint->mapTo(mini.get(), QPoint()), hint->size())))
            << number;
        const QStringList lines = hint->text().split(QLatin1Char('\n'));
        // Joining the lines without a separator must give back the answer exactly: breaking may
        // add line ends but may not drop or replace a character.
        EXPECT_EQ(lines.join(QString()), answer) << hint->text().toStdString();
        // Measured with the label's own font: the lines together must fit its height, and in the
        // loop below each must fit its width, so nothing is clipped while the text itself looks
        // complete.
        EXPECT_LE(lines.size() * hint->fontMetrics().lineSpacing(), hint->contentsRect().height())
            << hint->text().toStdString();
        for (const QString& line : lines)
            EXPECT_LE(hint->fontMetrics().horizontalAdvance(line), hint->contentsRect().width())
                << line.toStdString();
        EXPECT_EQ(hint->toolTip(), answer);
    }
    // A text longer than two lines keeps its start, cut at the right.
    const QString longer = QStringLiteral("09:30:03 789 ->") + QString(60, QChar(0x59d4));
    mini->OnOrderSent(true, longer);
    QApplication::processEvents();
    EXPECT_TRUE(hint->text().startsWith(QStringLiteral("09:30:03 789 ->")))
        << hint->text().toStdString();
    EXPECT_TRUE(hint->text().endsWith(QChar(0x2026))) << hint->text().toStdString();
    EXPECT_EQ(hint->toolTip(), longer);
}
