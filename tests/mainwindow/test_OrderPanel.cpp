#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "ContractQuoteRecord.h"
#include "ControlTag.h"
#include "FixedText.h"
#include "IOrderPanelHost.h"
#include "MainLevelPriceFrame.h"
#include "OrderPanel.h"
#include "ScopedService.h"
#include "ScriptedMessageBoxService.h"
#include "THqData.h"

namespace {

void Type(QWidget* control, const QString& keys) {
    for (const QChar key : keys) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(key));
        QApplication::sendEvent(control, &press);
    }
}

class RecordingPanelHost : public IOrderPanelHost {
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
    bool ShFirstCloseToday() const override { return true; }
    int NormalDefaultKp() const override { return defaultKp; }
    int DefaultFocusField() const override { return 4; }
    QStringList DefaultAmountLines() const override { return amountLines; }
    std::vector<TradingCodeEntry> TradingCodes() const override { return tradingCodes; }
    QString FormatPriceByStep(const QString& code, double price, double step) const override {
        return code + QStringLiteral(":") + QString::number(price, 'f', 2) + QStringLiteral("/") +
               QString::number(step);
    }
    bool MiniMarketOrderBusy() const override { return false; }
    void ShowReturnMessage(int kind, const QString& text) override {
        messages.emplace_back(kind, text.toStdString());
    }
    bool SendEntrust(const OrderInput& record, int noConfirm) override {
        sent.push_back(record);
        confirmArguments.push_back(noConfirm);
        return sendResult;
    }
    void QueryContractInfo(const QString& code) override {
        contractQueries.push_back(code.toStdString());
    }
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
    int TradePageIndex() const override { return tradePage; }
    bool OrderPageShowing() const override { return tradePage == 0; }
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
    bool sendResult = true;
    bool positionsArrive = true;
    bool pluginLoaded = false;
    int defaultKp = 0;
    int tradePage = 0;
    int pageSwitches = 0;
    int accountQueries = 0;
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
};

class OrderPanelTest : public ::testing::Test {
protected:
    OrderPanelTest() {
        panel.cbbEntrustCode->setEditText(QStringLiteral("m2501"));
        ControlTag::setHint(panel.cbbEntrustCode, QStringLiteral("F2"));
        panel.cbbFutuAccount->addItem(QStringLiteral("DL80001"));
        panel.cbbEntrustBS->setCurrentIndex(1);
        panel.edtEntrustPrice->setText(QStringLiteral("3100"));
        panel.edtEntrustAmount->setText(QStringLiteral("2"));
        panel.ShowContractInfo(QStringLiteral("3300"), QStringLiteral("2900"), QString(), QString(),
                               QString(), QString());
    }
    ScopedService<MessageBoxService, ScriptedMessageBoxService> boxes;
    RecordingPanelHost host;
    OrderPanel panel{host};
};

TEST_F(OrderPanelTest, ControlsCarryTheirNames) {
    for (const char* name : {"cbbEntrustCode", "cbbFutuAccount", "cbbEntrustBS", "cbbEntrustKP",
                             "edtEntrustPrice", "lblEntrustPrice", "edtEntrustAmount", "chkHedge",
                             "btnEntrust", "btnMarketOrder", "btnCancel", "lbledtUpLimit",
                             "lbledtDownLimit", "lbledtEnableAmount", "lbledtMaxEnableAmount"}) {
        EXPECT_NE(panel.findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
    }
}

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

TEST_F(OrderPanelTest, FaultGoesToTheMessageLineAndKeepsThePanel) {
    panel.edtEntrustPrice->setText(QStringLiteral("3400"));
    EXPECT_FALSE(panel.btnEntrustClick());
    EXPECT_TRUE(host.sent.empty());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], (std::pair<int, std::string>{0, "委托价格超出涨跌停价！"}));
    EXPECT_EQ(panel.edtEntrustPrice->text().toStdString(), "3400");
    EXPECT_TRUE(panel.btnEntrust->isEnabled());
}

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
    panel.edtEntrustAmount->setText(QStringLiteral("1"));
    panel.btnMarketOrderClick();
    EXPECT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.messages.back().second, "该市场暂不支持市价委托！");
}

TEST_F(OrderPanelTest, CancelClearsEntryAndInformation) {
    panel.btnCancelClick();
    EXPECT_TRUE(panel.cbbEntrustCode->currentText().isEmpty());
    EXPECT_TRUE(panel.lbledtUpLimit->text().isEmpty());
    EXPECT_TRUE(panel.edtEntrustPrice->text().isEmpty());
}

} // namespace
