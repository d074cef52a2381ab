#pragma once

#include <optional>
#include <vector>

#include <QString>

#include "OrderInput.h"

// The rules one exchange sets for orders, each written once: the program's order panel,
// position operations, trade card and the agent plug-in all ask here. Exchanges are
// named by their code ("F1" to "F4"); Shanghai ("F3") has the close-today and price
// rules, "F1" and "F4" the rules of codes and hedging at the end.
namespace ExchangeRules {

// Shanghai keeps today's positions apart from older ones: today's lots close with an
// order of their own (open/close "4", close today), and the box offers "4" and "6".
bool KeepsTodayApart(const QString& exchange);

// The orders that close the lots of `close` where today's positions stand apart:
// today's lots (at most the order's) first as a close today, then what is left as a
// close. What the open/close choice "6" (close today, then close) sends.
std::vector<OrderInput> SplitCloseToday(const OrderInput& close, long long todayLots);
// The same where the exchange keeps today's positions apart; elsewhere the order itself.
std::vector<OrderInput> CloseOrders(const QString& exchange, const OrderInput& close,
                                    long long todayLots);

// One order of a position closed whole.
struct CloseLeg {
    QString kp; // "4" close today, "2" close
    long long lots = 0;
    int noConfirm = 1; // the close today is confirmed like a typed order
};
// A whole position closed: where the exchange keeps today's positions apart, today's
// lots as a close today and the older ones as a close; elsewhere one close of `whole`
// lots. A leg without lots is left out.
std::vector<CloseLeg> WholePositionClose(const QString& exchange, long long today, long long older,
                                         long long whole);

// Shanghai takes no market order (a price of 0): there its price is a limit or the
// order is refused.
bool TakesMarketOrders(const QString& exchange);
// A price the user gave as 0, asking for the market.
bool IsMarketPrice(double price);
// What stands in for a market price: a buy's up limit, a sell's down limit.
QString LimitForMarket(bool buy, const QString& upLimit, const QString& downLimit);
// The price an order is sent with: a market price on an exchange that takes none
// becomes the side's limit where the account allows it (ShfeMOrderToHLPrice) and the
// limit is known; otherwise no price: the order is refused with "该市场暂不支持市价委托！".
// Any other price, and any price elsewhere, stays as given.
std::optional<QString> OrderPrice(const QString& exchange, bool buy, const QString& price,
                                  const QString& upLimit, const QString& downLimit,
                                  bool marketToLimit);

// Orders carry a time condition (IOC, GFD, GTC, GTD) on "F1", Shanghai and "F4"; "F2"
// has volume conditions (FOK, FAK) instead.
bool TakesTimeConditions(const QString& exchange);
// Shanghai's IOC order carries a volume condition of its own (any lots, a minimum volume,
// all lots), chosen in the order's business type.
bool IocTakesVolumeCondition(const QString& exchange);

// Contract codes are written in capitals on "F1" and "F4", in small letters elsewhere.
bool CodesInCapitals(const QString& exchange);
// On "F4" the trading code carries the hedge kind ("code|投机", "|套保", "|套利"): the
// hedge box stays clear there.
bool HedgeInTradingCode(const QString& exchange);
// A close on "F1" carries no hedge flag, whatever the position was opened as.
bool ClosesCarryHedge(const QString& exchange);

} // namespace ExchangeRules
