/*
 * Answers what an exchange allows and turns closes and prices into the form it takes. The
 * functions keep no state: they compare the trimmed exchange code, case-sensitively, and work on
 * copies of the order. CloseOrders and WholePositionClose both branch on KeepsTodayApart, while
 * OrderPrice combines the market order rule with the limit prices.
 */
#include "ExchangeRules.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "FixedText.h"

namespace {

const QString kShanghai = QStringLiteral("F3");
const QString kFirst = QStringLiteral("F1");
const QString kFinancial = QStringLiteral("F4");

// Text that is not a whole number counts as 0 lots.
long long LotsOf(const OrderInput& order) {
    return QString::fromStdString(FixedText::readTrimmed(order.entrust_amount)).toLongLong();
}

void SetLeg(OrderInput& order, const char* kp, long long lots) {
    FixedText::write(order.futures_direction, kp);
    FixedText::write(order.entrust_amount, std::to_string(lots));
}

} // namespace

namespace ExchangeRules {

bool KeepsTodayApart(const QString& exchange) {
    return exchange.trimmed() == kShanghai;
}

// Closing 5 lots with 3 of today gives "4" for 3 and "2" for 2; with 5 or more of today there is
// just the "4". The other fields are copied from `close`.
std::vector<OrderInput> SplitCloseToday(const OrderInput& close, long long todayLots) {
    const long long lots = LotsOf(close);
    std::vector<OrderInput> orders;
    if (todayLots > 0) {
        orders.push_back(close);
        SetLeg(orders.back(), "4", std::min(lots, todayLots));
    }
    if (lots > todayLots) {
        orders.push_back(close);
        // A todayLots below zero must not be subtracted, which would raise the close above the
        // lots asked for.
        SetLeg(orders.back(), "2", todayLots > 0 ? lots - todayLots : lots);
    }
    return orders;
}

std::vector<OrderInput> CloseOrders(const QString& exchange, const OrderInput& close,
                                    long long todayLots) {
    if (!KeepsTodayApart(exchange))
        return {close};
    return SplitCloseToday(close, todayLots);
}

// `whole` counts just where positions are not split, `today` and `older` just where they are.
// Nothing to close gives an empty list.
std::vector<CloseLeg> WholePositionClose(const QString& exchange, long long today, long long older,
                                         long long whole) {
    std::vector<CloseLeg> legs;
    if (!KeepsTodayApart(exchange)) {
        if (whole > 0)
            legs.push_back({QStringLiteral("2"), whole, 1});
        return legs;
    }
    if (today > 0)
        legs.push_back({QStringLiteral("4"), today, 0});
    if (older > 0)
        legs.push_back({QStringLiteral("2"), older, 1});
    return legs;
}

bool TakesMarketOrders(const QString& exchange) {
    return exchange.trimmed() != kShanghai;
}

bool IsMarketPrice(double price) {
    // A tolerance rather than == 0, as the price is a double; it lies far below any real price
    // step.
    return std::fabs(price) < 0.00001;
}

QString LimitForMarket(bool buy, const QString& upLimit, const QString& downLimit) {
    return buy ? upLimit : downLimit;
}

std::optional<QString> OrderPrice(const QString& exchange, bool buy, const QString& price,
                                  const QString& upLimit, const QString& downLimit,
                                  bool marketToLimit) {
    bool number = false;
    const double value = price.trimmed().toDouble(&number);
    // Text that is not a number passes through unchanged here, so it is not taken for a market
    // price.
    if (TakesMarketOrders(exchange) || !number || !IsMarketPrice(value))
        return price;
    if (!marketToLimit)
        return std::nullopt;
    const QString limit = LimitForMarket(buy, upLimit, downLimit);
    bool known = false;
    const double limitValue = limit.trimmed().toDouble(&known);
    // An unknown limit would send the market order after all.
    if (!known || limitValue <= 0.00001)
        return std::nullopt;
    // On "F3" with marketToLimit set, a buy at "0" with an up limit of "3500" returns "3500".
    return limit;
}

bool TakesTimeConditions(const QString& exchange) {
    const QString code = exchange.trimmed();
    return code == kFirst || code == kShanghai || code == kFinancial;
}

bool IocTakesVolumeCondition(const QString& exchange) {
    return exchange.trimmed() == kShanghai;
}

bool CodesInCapitals(const QString& exchange) {
    const QString code = exchange.trimmed();
    return code == kFirst || code == kFinancial;
}

bool HedgeInTradingCode(const QString& exchange) {
    return exchange.trimmed() == kFinancial;
}

// An unknown or empty code counts as carrying the flag, since just "F1" is excluded.
bool ClosesCarryHedge(const QString& exchange) {
    return exchange.trimmed() != kFirst;
}

} // namespace ExchangeRules
