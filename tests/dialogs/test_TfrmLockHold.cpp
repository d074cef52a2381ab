/*
 * Tests the lock-hold dialog against a host that records requests instead of answering them, with
 * message boxes collected for inspection. A test fills grid row 1, double-clicks a cell so the
 * dialog proposes side, open or close, and lots, then hands over the contract answer itself
 * through ApplyContract. Validation builds on both steps: the double click chooses the side, and
 * the answer brings the price limits. Link state and tick count are plain host fields, so the
 * refresh limits are tested without real time passing.
 */
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "ControlTag.h"
#include "ILockHoldHost.h"
#include "MessageBoxService.h"
#include "ScopedService.h"
#include "ScriptedMessageBoxService.h"
#include "StringGrid.h"
#include "TfrmLockHold.h"

namespace {

class RecordingLockHost : public ILockHoldHost {
public:
    void QueryHoldings(const QString& code, bool byHedge, const QString& tradingCode) override {
        // Joins the three arguments into one text such as "m2501/0/DL80001", so a single
        // comparison covers code, hedge filter and trading code.
        queries << code + QLatin1Char('/') + (byHedge ? "1" : "0") + QLatin1Char('/') + tradingCode;
    }
    void CheckContract(const QString& code) override { checks << code; }
    bool TradeLinkDown() const override { return linkDown; }
    // Ignores the step and always gives one decimal, which is why the limit messages below end in
    // "3300.0" and "2900.0".
    QString FormatPriceByStep(const QString&, double price, double) const override {
        return QString::number(price, 'f', 1);
    }
    std::uint32_t TickCount() const override { return tick; }

    QStringList queries;
    QStringList checks;
    bool linkDown = false;
    // Stands still until a test adds to it, so the time between two refreshes is exactly what the
    // test says.
    std::uint32_t tick = 5000;
};

class LockHoldDialog : public ::testing::Test {
protected:
    void SetUp() override {
        dialog.edtEntrustCode->setText(QStringLiteral("m2501"));
        dialog.edtFutuAccount->setText(QStringLiteral("DL80001"));
    }
    // The holdings as the position answer leaves them: buy, sell, hedge, today's opens.
    void Holdings(const char* buy, const char* sell, const char* hedge = "",
                  const char* todayBuy = "", const char* todaySell = "") {
        StringGrid& grid = *dialog.AdvGrid_LockHold;
        const auto put = [&](const char* column, const char* text) {
            grid.setCell(grid.columnByName(QString::fromLatin1(column)), 1,
                         QString::fromUtf8(text));
        };
        // All six cells are written on every call, so a left-out argument clears what an earlier
        // call in the same test had put there.
        put("EntrustCode", "m2501");
        put("BHoldAmount", buy);
        put("SHoldAmount", sell);
        put("Hedge", hedge);
        put("TodayBuyOpen", todayBuy);
        put("TodaySellOpen", todaySell);
    }
    int Column(const char* name) const {
        return dialog.AdvGrid_LockHold->columnByName(QString::fromLatin1(name));
    }

    // Declaration order matters: the scripted boxes and the host exist before the dialog that uses
    // them and, as members are destroyed in reverse, outlive it.
    ScopedService<MessageBoxService, ScriptedMessageBoxService> boxes;
    RecordingLockHost host;
    TfrmLockHold dialog{host};
};

} // namespace

TEST_F(LockHoldDialog, ADoubleClickProposesTheOrderThatEvensTheSides) {
    // Lots are the difference of the two sides, and the order's side is the one that holds less:
    // with 5 bought and 2 sold it is sell 3. The clicked column only decides how: the larger
    // side's column opens, the smaller side's column closes. An empty sell cell counts as 0, hence
    // 4 lots in the last row.
    const struct {
        const char* buy;
        const char* sell;
        const char* column;
        const char* side;
        const char* kp;
        const char* lots;
    } cases[] = {
        {"5", "2", "BHoldAmount", "卖出", "开仓", "3"},
        {"5", "2", "SHoldAmount", "卖出", "平仓", "3"},
        {"2", "5", "BHoldAmount", "买入", "平仓", "3"},
        {"2", "5", "SHoldAmount", "买入", "开仓", "3"},
        {"4", "", "BHoldAmount", "卖出", "开仓", "4"},
    };
    for (const auto& c : cases) {
        // Today's opens differ, 1 bought and 2 sold, so the check on TodaySellOpen would notice
        // the two columns being swapped.
        Holdings(c.buy, c.sell, "套保", "1", "2");
        dialog.AdvGrid_LockHoldDblClickCell(1, Column(c.column));
        EXPECT_EQ(dialog.edtEntrustBS->text(), QString::fromUtf8(c.side)) << c.buy << c.column;
        EXPECT_EQ(dialog.edtEntrustKP->text(), QString::fromUtf8(c.kp)) << c.buy << c.column;
        EXPECT_EQ(dialog.edtEntrustAmount->text(), QString::fromUtf8(c.lots));
        EXPECT_TRUE(dialog.chkHedge->isChecked());
        EXPECT_EQ(dialog.TodaySellOpen(), 2);
    }
    // The dialog and host are shared by the five cases, so the checks add up: one per double
    // click.
    EXPECT_EQ(host.checks.size(), 5);
    EXPECT_TRUE(boxes->shown().empty());
}

TEST_F(LockHoldDialog, EqualSidesOrAnEmptySideAreRefusedWithTheEditsEmpty) {
    // Equal sides leave a difference of 0, so there is nothing to propose; the second call empties
    // the sell side and then clicks that very column.
    Holdings("4", "4");
    dialog.AdvGrid_LockHoldDblClickCell(1, Column("BHoldAmount"));
    Holdings("4", "");
    dialog.AdvGrid_LockHoldDblClickCell(1, Column("SHoldAmount"));
    ASSERT_EQ(boxes->shown().size(), 2u);
    EXPECT_EQ(boxes->shown()[0].text, QStringLiteral("m2501在买卖方向仓位相同！"));
    EXPECT_EQ(boxes->shown()[1].text, QStringLiteral("m2501在卖出方向没有未平仓位！"));
    EXPECT_EQ(boxes->shown()[1].title, QStringLiteral("锁仓提示"));
    EXPECT_TRUE(dialog.edtEntrustAmount->text().isEmpty());
    // The code column checks the contract again without choosing a side.
    dialog.AdvGrid_LockHoldDblClickCell(1, Column("EntrustCode"));
    // Three double clicks, three checks: the two refused ones asked about the contract as well.
    EXPECT_EQ(host.checks.size(), 3);
    EXPECT_TRUE(dialog.edtEntrustBS->text().isEmpty());
}

TEST_F(LockHoldDialog, TheContractAnswerPricesTheChosenSideAndSetsTheStep) {
    Holdings("5", "2");
    dialog.AdvGrid_LockHoldDblClickCell(1, Column("BHoldAmount")); // sell
    // A sell order takes the second price, 3099, not 3101. The last field is the exchange: F4
    // disables the hedge box and F2 enables it again.
    dialog.ApplyContract({"3101", "3099", 0.5, 3300, 2900, "F4"}, true);
    EXPECT_EQ(dialog.edtEntrustPrice->text(), QStringLiteral("3099"));
    EXPECT_DOUBLE_EQ(dialog.PriceStep(), 0.5);
    EXPECT_FALSE(dialog.chkHedge->isEnabled());
    dialog.ApplyContract({"3101", "3099", 0.5, 3300, 2900, "F2"}, true);
    EXPECT_TRUE(dialog.chkHedge->isEnabled());
    // One step up from the filled price: 3099 + 0.5 = 3099.5.
    dialog.udEntrustPriceClick(true);
    EXPECT_EQ(dialog.edtEntrustPrice->text(), QStringLiteral("3099.5"));
    // Less than one step above zero: going down stops at 0 instead of turning negative. An emptied
    // field counts as 0, so one step up gives 0.5.
    dialog.edtEntrustPrice->setText(QStringLiteral("0.00005"));
    dialog.udEntrustPriceClick(false);
    EXPECT_EQ(dialog.edtEntrustPrice->text(), QStringLiteral("0"));
    dialog.edtEntrustPrice->clear();
    dialog.udEntrustPriceClick(true);
    EXPECT_EQ(dialog.edtEntrustPrice->text(), QStringLiteral("0.5"));
}

TEST_F(LockHoldDialog, ValidationInItsOrderAndTheCodesItLeaves) {
    Holdings("5", "2");
    dialog.AdvGrid_LockHoldDblClickCell(1, Column("SHoldAmount")); // sell close 3
    dialog.ApplyContract({"3101", "3099", 1, 3300, 2900, "F3"}, true);
    // Rows follow the order of the checks: missing, not a number, zero, above 3300, below 2900.
    // The last price lies between the limits and passes.
    const struct {
        const char* price;
        const char* message; // empty: passes
    } cases[] = {
        {"", "请输入委托价格！"},
        {"31a", "请检查输入的委托价格是否合法！"},
        {"0", "该市场暂不支持市价委托！"},
        {"3301", "委托价格大于涨停价：3300.0"},
        {"2899", "委托价格小于跌停价：2900.0"},
        {"3100", ""},
    };
    // Counts the boxes expected so far; a refusal must add exactly one, and a pass none.
    std::size_t shown = 0;
    for (const auto& c : cases) {
        dialog.edtEntrustPrice->setText(QString::fromUtf8(c.price));
        EXPECT_EQ(dialog.ValidateInput(), *c.message == 0) << c.price;
        if (*c.message == 0)
            continue;
        ASSERT_EQ(boxes->shown().size(), ++shown) << c.price;
        EXPECT_EQ(boxes->shown().back().text, QString::fromUtf8(c.message));
    }
    // After the pass the edits' hints hold the codes of the chosen order, "2" for sell and "2" for
    // close.
    EXPECT_EQ(ControlTag::hint(dialog.edtEntrustBS), QStringLiteral("2"));
    EXPECT_EQ(ControlTag::hint(dialog.edtEntrustKP), QStringLiteral("2"));
}

TEST_F(LockHoldDialog, RefreshesAreRateLimitedAndTheFirstAfterShowingIsAccepted) {
    dialog.show();
    // Showing the dialog sends a query by itself. The click that follows is accepted although the
    // tick has not moved; the next one, 500 later, is refused with a box and sends nothing.
    ASSERT_EQ(host.queries, QStringList{"m2501/0/DL80001"});
    QTest::mouseClick(dialog.btnRefresh, Qt::LeftButton);
    host.tick += 500;
    QTest::mouseClick(dialog.btnRefresh, Qt::LeftButton);
    EXPECT_EQ(host.queries.size(), 2);
    ASSERT_EQ(boxes->shown().size(), 1u);
    EXPECT_EQ(boxes->shown()[0].text, QStringLiteral("您的查询频率太快了，请减慢按键速度！"));
    // Now 1500 past the last accepted query, so toggling the filter queries again, this time with
    // the hedge flag 1.
    host.tick += 1000;
    QTest::mouseClick(dialog.chkFilterHedge, Qt::LeftButton);
    EXPECT_EQ(host.queries.back(), QStringLiteral("m2501/1/DL80001"));
    // The tick has not moved since that query, yet the box names the lost connection rather than
    // the query rate.
    host.linkDown = true;
    QTest::mouseClick(dialog.btnRefresh, Qt::LeftButton);
    EXPECT_EQ(host.queries.size(), 3);
    EXPECT_EQ(boxes->shown().back().text, QStringLiteral("交易服务器断开连接，请稍候重试！"));
}
