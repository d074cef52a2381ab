/*
 * Pins down order rules that depend on the exchange code, F3 being Shanghai. Yes-or-no rules are
 * checked through tables, followed by the functions that produce orders or prices: splitting a
 * close into today's lots and the rest, closing a whole position, and replacing a market price by
 * a limit. Close builds the order to be split and Legs turns the result into short strings, so a
 * split can be compared as a list. In those strings direction 4 is close today and 2 is a plain
 * close.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ExchangeRules.h"
#include "FixedText.h"

namespace {

OrderInput Close(const char* lots) {
    // The braces zero the whole structure, so fields not written below are empty text.
    OrderInput order{};
    FixedText::write(order.contract_code, "cu2409");
    FixedText::write(order.entrust_bs, "2");
    FixedText::write(order.futures_direction, "2");
    FixedText::write(order.futu_entrust_price, "3500");
    FixedText::write(order.entrust_amount, lots);
    return order;
}

// "kp:lots" of each order in sending order.
std::vector<std::string> Legs(const std::vector<OrderInput>& orders) {
    std::vector<std::string> legs;
    for (const OrderInput& order : orders) {
        legs.push_back(FixedText::readTrimmed(order.futures_direction) + ":" +
                       FixedText::readTrimmed(order.entrust_amount));
        // Each leg must carry over the code and price that Close wrote; only the direction and the
        // lots may differ.
        EXPECT_EQ(FixedText::readTrimmed(order.contract_code), "cu2409");
        EXPECT_EQ(FixedText::readTrimmed(order.futu_entrust_price), "3500");
    }
    return legs;
}

TEST(ExchangeRules, OnlyShanghaiKeepsTodayApartAndRefusesMarketOrders) {
    // Blanks around a code are ignored but its case is not, so "f3" counts as an unknown exchange
    // and gets the ordinary rules.
    for (const char* exchange : {"F1", "F2", "F4", "", "f3"}) {
        EXPECT_FALSE(ExchangeRules::KeepsTodayApart(QString::fromLatin1(exchange))) << exchange;
        EXPECT_TRUE(ExchangeRules::TakesMarketOrders(QString::fromLatin1(exchange))) << exchange;
    }
    EXPECT_TRUE(ExchangeRules::KeepsTodayApart(QStringLiteral(" F3")));
    EXPECT_FALSE(ExchangeRules::TakesMarketOrders(QStringLiteral("F3 ")));
}

TEST(ExchangeRules, CodeCaseAndHedgingFollowTheFirstAndFourthExchange) {
    // An empty or unknown code gets the same answers as F2. F1 is the one exchange here whose
    // closes do not carry the hedge flag, and F4 the one that puts it in the trading code.
    const struct {
        const char* exchange;
        bool capitals;
        bool hedgeInTradingCode;
        bool closesCarryHedge;
    } cases[] = {
        {"F1", true, false, false}, {"F2", false, false, true}, {"F3", false, false, true},
        {"F4", true, true, true},   {" F4 ", true, true, true}, {"", false, false, true},
        {"f1", false, false, true},
    };
    for (const auto& c : cases) {
        const QString exchange = QString::fromLatin1(c.exchange);
        EXPECT_EQ(ExchangeRules::CodesInCapitals(exchange), c.capitals) << c.exchange;
        EXPECT_EQ(ExchangeRules::HedgeInTradingCode(exchange), c.hedgeInTradingCode) << c.exchange;
        EXPECT_EQ(ExchangeRules::ClosesCarryHedge(exchange), c.closesCarryHedge) << c.exchange;
    }
}

TEST(ExchangeRules, TimeConditionsOnThreeExchangesAndTheIocVolumeConditionOnShanghai) {
    // The volume condition is narrower than the time conditions: F1 and F4 take the latter without
    // the former. Unknown codes take neither.
    const struct {
        const char* exchange;
        bool timeConditions;
        bool iocVolumeCondition;
    } cases[] = {
        {"F1", true, false}, {"F2", false, false}, {"F3", true, true},   {" F3 ", true, true},
        {"F4", true, false}, {"", false, false},   {"f3", false, false},
    };
    for (const auto& c : cases) {
        const QString exchange = QString::fromLatin1(c.exchange);
        EXPECT_EQ(ExchangeRules::TakesTimeConditions(exchange), c.timeConditions) << c.exchange;
        EXPECT_EQ(ExchangeRules::IocTakesVolumeCondition(exchange), c.iocVolumeCondition)
            << c.exchange;
    }
}

TEST(ExchangeRules, ACloseSplitsTodaysLotsFirstOnlyWhereTodayStandsApart) {
    struct Case {
        const char* exchange;
        const char* lots;
        long long today;
        std::vector<std::string> legs;
    };
    // With 10 lots to close and 4 from today, 4 go out as close today and the other 6 as a plain
    // close. Today's count is capped at the order, so 15 gives a single leg of 10, and zero or a
    // negative count gives one plain close. No leg of zero lots is produced.
    for (const Case& c : {
             Case{"F3", "10", 4, {"4:4", "2:6"}},
             Case{"F3", "10", 10, {"4:10"}},
             Case{"F3", "10", 15, {"4:10"}},
             Case{"F3", "10", 0, {"2:10"}},
             Case{"F3", "10", -1, {"2:10"}},
             Case{"F1", "10", 4, {"2:10"}},
             Case{"F4", "10", 15, {"2:10"}},
         }) {
        EXPECT_EQ(Legs(ExchangeRules::CloseOrders(QString::fromLatin1(c.exchange), Close(c.lots),
                                                  c.today)),
                  c.legs)
            << c.exchange << " " << c.lots << " today " << c.today;
    }
    // The choice "6" splits whatever the exchange field says.
    EXPECT_EQ(Legs(ExchangeRules::SplitCloseToday(Close("3"), 1)),
              (std::vector<std::string>{"4:1", "2:2"}));
}

TEST(ExchangeRules, AWholePositionClosesInOneOrderElsewhereAndInTwoInShanghai) {
    // Renders a leg as direction, lots and the noConfirm flag, so "2:5:1" is a plain close of 5
    // lots with the flag set.
    const auto text = [](const std::vector<ExchangeRules::CloseLeg>& legs) {
        std::vector<std::string> out;
        for (const ExchangeRules::CloseLeg& leg : legs)
            out.push_back(leg.kp.toStdString() + ":" + std::to_string(leg.lots) + ":" +
                          std::to_string(leg.noConfirm));
        return out;
    };
    using Legs = std::vector<std::string>;
    // The counts are today's lots, the earlier lots and the whole position. 9 is deliberately not
    // 2 + 5, which shows which count is used: F3 closes 2 and 5 separately, while F2 closes 9 in
    // one order.
    EXPECT_EQ(text(ExchangeRules::WholePositionClose(QStringLiteral("F3"), 2, 5, 9)),
              (Legs{"4:2:0", "2:5:1"}));
    // A part without lots is left out, and the remaining plain close keeps its flag set even as
    // the only leg.
    EXPECT_EQ(text(ExchangeRules::WholePositionClose(QStringLiteral("F3"), 0, 5, 9)),
              (Legs{"2:5:1"}));
    EXPECT_EQ(text(ExchangeRules::WholePositionClose(QStringLiteral("F3"), 2, 0, 9)),
              (Legs{"4:2:0"}));
    EXPECT_EQ(text(ExchangeRules::WholePositionClose(QStringLiteral("F2"), 2, 5, 9)),
              (Legs{"2:9:1"}));
    // Elsewhere only the whole count matters, so zero there gives no order although the other two
    // counts are positive.
    EXPECT_TRUE(ExchangeRules::WholePositionClose(QStringLiteral("F2"), 2, 5, 0).empty());
}

TEST(ExchangeRules, AMarketPriceInShanghaiBecomesTheSidesLimitOrIsRefused) {
    struct Case {
        const char* exchange;
        bool buy;
        const char* price;
        const char* up;
        const char* down;
        bool marketToLimit;
        const char* sent; // nullptr: refused
    };
    // A price equal to zero means a market order, "0.000" included. On F3 a buy then takes the
    // upper limit 4100 and a sell the lower limit 3900; it is refused if the conversion is off or
    // the limit needed is empty or zero. A real price passes unchanged, and F2 passes the zero
    // through whatever the conversion flag says.
    for (const Case& c : {
             Case{"F3", true, "0", "4100", "3900", true, "4100"},
             Case{"F3", false, "0", "4100", "3900", true, "3900"},
             Case{"F3", false, "0.000", "4100", "3900", true, "3900"},
             Case{"F3", true, "0", "4100", "3900", false, nullptr},
             Case{"F3", true, "0", "", "3900", true, nullptr},
             Case{"F3", true, "0", "0.000", "3900", true, nullptr},
             Case{"F3", true, "4000", "4100", "3900", false, "4000"},
             Case{"F2", true, "0", "4100", "3900", false, "0"},
             Case{"F2", false, "0", "4100", "3900", true, "0"},
         }) {
        const std::optional<QString> sent = ExchangeRules::OrderPrice(
            QString::fromLatin1(c.exchange), c.buy, QString::fromLatin1(c.price),
            QString::fromLatin1(c.up), QString::fromLatin1(c.down), c.marketToLimit);
        // The null pointer must be sorted out before any text comparison. The fallback text
        // "refused" turns an unexpected refusal into a readable mismatch.
        if (c.sent)
            EXPECT_EQ(sent.value_or(QStringLiteral("refused")).toStdString(), c.sent)
                << c.exchange << " " << c.price;
        else
            EXPECT_FALSE(sent.has_value()) << c.exchange << " " << c.price;
    }
}

} // namespace
