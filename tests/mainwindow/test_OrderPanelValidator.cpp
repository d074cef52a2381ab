/*
 * Checks how the texts of the order panel become either an order record or a refusal. GoodPanel
 * builds an input that passes; each test starts from it, changes what it is about and hands it to
 * the static OrderPanelValidator::Validate. A refusal is judged by its fault text and the field to
 * focus, an accepted order by the fixed text fields of the record, the price text and the hints.
 * Where a table drives the test, a new case is a new row.
 */
#include <string>

#include <gtest/gtest.h>

#include "FixedText.h"
#include "OrderPanelValidator.h"

namespace {

// A complete Dalian buy-open order of 2 lots at 3500.
OrderPanelInput GoodPanel() {
    // Fields not set here, such as kpIndex and the hints, keep the defaults of OrderPanelInput.
    // The bill row below relies on the default kpIndex counting as opening.
    OrderPanelInput panel;
    panel.codeText = QStringLiteral(" m2409 ");
    panel.exchangeHint = QStringLiteral("F2");
    panel.tradingCodeText = QStringLiteral("TC0001");
    panel.bsText = QStringLiteral("1 买入");
    panel.kpText = QStringLiteral("1 开仓");
    panel.priceText = QStringLiteral("3500");
    panel.lotsText = QStringLiteral("2");
    panel.upLimitText = QStringLiteral("3700");
    panel.downLimitText = QStringLiteral("3300");
    return panel;
}

struct FaultCase {
    const char* name;
    // A plain function pointer, so a row's lambda must not capture; what it changes comes in
    // through the reference.
    void (*change)(OrderPanelInput&);
    const char* fault;
    OrderPanelField focus;
};

// Some rows depend on their exact digits. 3500.000000000001 lies within the limits and is refused
// for its 17 characters, and 00000000002 is worth 2 but has 11. 4294967298 is 2^32 + 2, which
// would turn into a plausible 2 lots if it were cut to 32 bits.
const FaultCase kFaults[] = {
    {"bill unconfirmed, opening", [](OrderPanelInput& p) { p.billUnconfirmed = true; },
     "帐单尚未确认！", OrderPanelField::Code},
    {"code blank", [](OrderPanelInput& p) { p.codeText = QStringLiteral("  "); },
     "请输入合约代码！", OrderPanelField::Code},
    {"trading code empty", [](OrderPanelInput& p) { p.tradingCodeText.clear(); },
     "获取交易编码失败,请检查输入的合约代码是否正确!", OrderPanelField::Code},
    {"side empty", [](OrderPanelInput& p) { p.bsText = QStringLiteral(" "); }, "请选择买卖方向！",
     OrderPanelField::BuySell},
    {"open/close empty", [](OrderPanelInput& p) { p.kpText.clear(); }, "请选择开平方向！",
     OrderPanelField::OpenClose},
    {"price empty", [](OrderPanelInput& p) { p.priceText = QStringLiteral(" "); },
     "请输入委托价格！", OrderPanelField::Price},
    {"price no number", [](OrderPanelInput& p) { p.priceText = QStringLiteral("35a0"); },
     "请输入正确的委托价格！", OrderPanelField::Price},
    {"price -1", [](OrderPanelInput& p) { p.priceText = QStringLiteral("-1"); },
     "请输入正确的委托价格！", OrderPanelField::Price},
    {"price negative", [](OrderPanelInput& p) { p.priceText = QStringLiteral("-3500"); },
     "请输入正确的委托价格！", OrderPanelField::Price},
    {"price two points", [](OrderPanelInput& p) { p.priceText = QStringLiteral("35.0.0"); },
     "请输入正确的委托价格！", OrderPanelField::Price},
    {"price infinite", [](OrderPanelInput& p) { p.priceText = QStringLiteral("inf"); },
     "请输入正确的委托价格！", OrderPanelField::Price},
    {"price longer than its field",
     [](OrderPanelInput& p) { p.priceText = QStringLiteral("3500.000000000001"); },
     "请输入正确的委托价格！", OrderPanelField::Price},
    {"price above bound",
     [](OrderPanelInput& p) {
         // This price is above the 3700 up limit too, so that limit is cleared; what is left to
         // refuse it is the system bound of 99999999.
         p.priceText = QStringLiteral("99999999.01");
         p.upLimitText.clear();
     },
     "委托价格超出系统限制！", OrderPanelField::Price},
    {"price above up limit", [](OrderPanelInput& p) { p.priceText = QStringLiteral("3700.2"); },
     "委托价格超出涨跌停价！", OrderPanelField::Price},
    {"price below down limit", [](OrderPanelInput& p) { p.priceText = QStringLiteral("3299"); },
     "委托价格超出涨跌停价！", OrderPanelField::Price},
    {"Shanghai market order",
     [](OrderPanelInput& p) {
         // A price of 0 means a market order. It passes for the panel's own F2, but for F3 it
         // needs shfeMarketToLimitPrice.
         p.exchangeHint = QStringLiteral("F3");
         p.priceText = QStringLiteral("0");
     },
     "该市场暂不支持市价委托！", OrderPanelField::Price},
    {"Shanghai market order to an unknown limit",
     [](OrderPanelInput& p) {
         p.exchangeHint = QStringLiteral("F3");
         // The conversion is on, but a buy would take the up limit and that text is empty. With no
         // price to put in place of 0, the refusal stays the same.
         p.shfeMarketToLimitPrice = true;
         p.priceText = QStringLiteral("0");
         p.upLimitText.clear();
     },
     "该市场暂不支持市价委托！", OrderPanelField::Price},
    {"lots empty", [](OrderPanelInput& p) { p.lotsText.clear(); }, "请输入委托手数！",
     OrderPanelField::Lots},
    {"lots zero", [](OrderPanelInput& p) { p.lotsText = QStringLiteral("0"); },
     "请正确输入委托手数！", OrderPanelField::Lots},
    {"lots no number", [](OrderPanelInput& p) { p.lotsText = QStringLiteral("2x"); },
     "请正确输入委托手数！", OrderPanelField::Lots},
    {"lots negative", [](OrderPanelInput& p) { p.lotsText = QStringLiteral("-2"); },
     "请正确输入委托手数！", OrderPanelField::Lots},
    {"lots longer than its field",
     [](OrderPanelInput& p) { p.lotsText = QStringLiteral("00000000002"); }, "请正确输入委托手数！",
     OrderPanelField::Lots},
    {"lots beyond 32 bits", [](OrderPanelInput& p) { p.lotsText = QStringLiteral("4294967298"); },
     "请正确输入委托手数！", OrderPanelField::Lots},
    // Several faults: the earlier check in the fixed order wins.
    {"code before price",
     [](OrderPanelInput& p) {
         p.codeText.clear();
         p.priceText = QStringLiteral("x");
     },
     "请输入合约代码！", OrderPanelField::Code},
    {"price before lots",
     [](OrderPanelInput& p) {
         p.priceText = QStringLiteral("x");
         p.lotsText = QStringLiteral("0");
     },
     "请输入正确的委托价格！", OrderPanelField::Price},
};

TEST(OrderPanelValidator, RefusesTheFirstFaultWithItsTextAndField) {
    for (const FaultCase& c : kFaults) {
        // A fresh panel per row: a change left over from the row before would add a second fault
        // and could alter which one is reported.
        OrderPanelInput panel = GoodPanel();
        c.change(panel);
        const OrderPanelVerdict verdict = OrderPanelValidator::Validate(panel);
        EXPECT_FALSE(verdict.ok) << c.name;
        EXPECT_EQ(verdict.fault.toStdString(), c.fault) << c.name;
        EXPECT_EQ(verdict.focus, c.focus) << c.name;
    }
}

// Follows the values into the record: the trading code is the part before the bar without its
// blanks, side and open/close are the leading digits of their texts, and the price loses its
// blanks.
TEST(OrderPanelValidator, CompleteOrderFillsTheRecord) {
    OrderPanelInput panel = GoodPanel();
    panel.tradingCodeText = QStringLiteral(" TC0009|套保 ");
    panel.bsText = QStringLiteral("2 卖出");
    panel.kpText = QStringLiteral("4 平今仓");
    panel.hedgeChecked = true;
    panel.priceText = QStringLiteral(" 3700 ");
    const OrderPanelVerdict verdict = OrderPanelValidator::Validate(panel);
    ASSERT_TRUE(verdict.ok) << verdict.fault.toStdString();
    const OrderInput& r = verdict.record;
    EXPECT_EQ(FixedText::read(r.contract_code), "m2409");
    EXPECT_EQ(FixedText::read(r.futures_account), "TC0009");
    EXPECT_EQ(FixedText::read(r.entrust_bs), "2");
    EXPECT_EQ(FixedText::read(r.futures_direction), "4");
    EXPECT_EQ(FixedText::read(r.futu_entrust_price), "3700");
    EXPECT_EQ(FixedText::read(r.entrust_amount), "2");
    EXPECT_EQ(FixedText::read(r.hedge_type), "1");
    EXPECT_EQ(verdict.bsHint.toStdString(), "2");
    EXPECT_EQ(verdict.kpHint.toStdString(), "4");
    EXPECT_TRUE(verdict.fault.isEmpty());
}

// The code is trimmed first, then cut to its 7 bytes: a leading blank never
// pushes the last letter out.
TEST(OrderPanelValidator, CodeTrimmedBeforeItIsCut) {
    OrderPanelInput panel = GoodPanel();
    // Cut before trimming, the 7 bytes would be three blanks and IF24, and the order would name
    // the wrong contract.
    panel.codeText = QStringLiteral("   IF2409 ");
    const OrderPanelVerdict verdict = OrderPanelValidator::Validate(panel);
    ASSERT_TRUE(verdict.ok);
    EXPECT_EQ(FixedText::read(verdict.record.contract_code), "IF2409");
}

TEST(OrderPanelValidator, BillRuleOnlyStopsOpening) {
    struct Case {
        int kpIndex;
        bool right;
        bool ok;
    };
    // With the bill unconfirmed, opening needs the right, while a close passes without it. Index 0
    // is the opening choice and 1 the closing one.
    for (const Case c : {Case{0, false, false}, Case{1, false, true}, Case{0, true, true}}) {
        OrderPanelInput panel = GoodPanel();
        panel.billUnconfirmed = true;
        panel.kpIndex = c.kpIndex;
        panel.openWithoutBillRight = c.right;
        if (c.kpIndex != 0) {
            panel.kpText = QStringLiteral("2 平仓");
        }
        EXPECT_EQ(OrderPanelValidator::Validate(panel).ok, c.ok) << c.kpIndex << c.right;
    }
}

TEST(OrderPanelValidator, PriceBoundsAndLimitsAreInclusive) {
    struct Case {
        const char* price;
        // An empty text means that the limit is unknown and isn't applied: 9999 passes when there
        // is no up limit.
        const char* up;
        const char* down;
        bool ok;
    };
    // 99999999 passes and 99999999.01 doesn't, so the bound itself is allowed, as are both limits.
    // The 0 row lies below the 3300 down limit and still passes, because a market order on F2
    // isn't measured against the limits. A price may also begin with its point.
    const Case cases[] = {
        {"99999999", "", "", true},     {"99999999.01", "", "", false},
        {"3700", "3700", "3300", true}, {"3300", "3700", "3300", true},
        {"9999", "", "3300", true},     {"0", "3700", "3300", true}, // market order elsewhere
        {".5", "", "", true},
    };
    for (const Case& c : cases) {
        OrderPanelInput panel = GoodPanel();
        panel.priceText = QString::fromUtf8(c.price);
        panel.upLimitText = QString::fromUtf8(c.up);
        panel.downLimitText = QString::fromUtf8(c.down);
        EXPECT_EQ(OrderPanelValidator::Validate(panel).ok, c.ok) << c.price;
    }
}

TEST(OrderPanelValidator, ShanghaiZeroPriceTakesTheLimitBySide) {
    // A buy takes the up limit 3700 and a sell the down limit 3300, the least favourable price the
    // limits leave to each side.
    for (const auto& [side, expected] :
         {std::pair{"1 买入", "3700"}, std::pair{"2 卖出", "3300"}}) {
        OrderPanelInput panel = GoodPanel();
        panel.exchangeHint = QStringLiteral("F3");
        panel.shfeMarketToLimitPrice = true;
        panel.bsText = QString::fromUtf8(side);
        panel.priceText = QStringLiteral("0");
        const OrderPanelVerdict verdict = OrderPanelValidator::Validate(panel);
        ASSERT_TRUE(verdict.ok) << side;
        EXPECT_EQ(FixedText::read(verdict.record.futu_entrust_price), expected);
        // The verdict's price text carries the replaced price as well, not the 0 that was typed.
        EXPECT_EQ(verdict.priceText.toStdString(), expected);
    }
}

TEST(OrderPanelValidator, SideAndOpenCloseHintsFollowTheTexts) {
    struct Case {
        const char* bs;
        const char* oldBsHint;
        const char* kp;
        const char* oldKpHint;
        const char* bsHint;
        const char* kpHint;
    };
    // An old hint stands in when the text names no accepted digit. Row 1 replaces the hints 2 and
    // 1 by 1 and 6 from the texts. In row 3 the side changes to 2, but 3 isn't accepted for
    // open/close, so the old 1 stays.
    const Case cases[] = {
        {"1 买入", "2", "6 平今+平仓", "1", "1", "6"},
        {"卖", "2", "平仓", "2", "2", "2"}, // neither digit: the hints stay
        {"2 卖出", "1", "3 x", "1", "2", "1"},
    };
    for (const Case& c : cases) {
        OrderPanelInput panel = GoodPanel();
        panel.bsText = QString::fromUtf8(c.bs);
        panel.bsHint = QString::fromUtf8(c.oldBsHint);
        panel.kpText = QString::fromUtf8(c.kp);
        panel.kpHint = QString::fromUtf8(c.oldKpHint);
        const OrderPanelVerdict verdict = OrderPanelValidator::Validate(panel);
        ASSERT_TRUE(verdict.ok) << c.bs;
        EXPECT_EQ(verdict.bsHint.toStdString(), c.bsHint) << c.bs;
        EXPECT_EQ(verdict.kpHint.toStdString(), c.kpHint) << c.kp;
        // The record agrees with the resulting hint and not with the bare text: 卖 has no digit and
        // still yields 2.
        EXPECT_EQ(FixedText::read(verdict.record.entrust_bs), c.bsHint);
        EXPECT_EQ(FixedText::read(verdict.record.futures_direction), c.kpHint);
    }
}

} // namespace
