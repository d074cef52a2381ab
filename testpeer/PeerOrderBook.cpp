/*
 * Takes orders for the simulated counter, fills them against the simulated market and keeps
 * positions, funds and query rows in step. Answer dispatches a request; an order that passes its
 * checks goes to Book, which stores it, records its row and tries to fill it at once. What stays
 * open is tried again by Match after a market move. A fill changes positions and money first, then
 * the rows in records_, from which RecordFund works out the free money again. Entry points that
 * touch this state take bookLock_, and the helpers below them run with it held.
 */
#include "PeerOrderBook.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

#include <QTime>

#include "ServerFunctions.h"

namespace {

using Reply = PeerOrderBook::Reply;

// Gives a value only when the whole text is a number; empty text and "12a" give nothing, so
// callers can refuse them or pick a default.
std::optional<double> PeerOrderNumber(const std::string& text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Always three decimals, as in "3512.000", for the prices and the balance in the answers of the
// contract checks.
std::string PeerOrderText(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", value);
    return buffer;
}

// Money: two decimals.
std::string Amount(double value) {
    return PeerTable::Decimals(value, 2);
}

// Prices keep the finer steps (0.005, 0.0025) whole; an average price keeps four places.
std::string Price(double value) {
    return PeerTable::Decimals(value, 4);
}

// Reads the first run of digits wherever it starts, so "D0012" gives 12. Text without digits, or
// with a number too large for int, gives 0.
int LeadingNumber(const std::string& text) {
    const std::size_t first = text.find_first_of("0123456789");
    if (first == std::string::npos) {
        return 0;
    }
    int value = 0;
    std::from_chars(text.data() + first, text.data() + text.size(), value);
    return value;
}

// A status return carries the order as it stands at this moment and leaves the fill part at its
// defaults. Where it is called relative to a fill or a cancel therefore decides what the receiver
// sees.
PeerOrderBook::ReturnEvent StatusOf(const PeerOrderBook::Entrust& entrust) {
    PeerOrderBook::ReturnEvent event;
    event.entrust = entrust;
    return event;
}

// Only these two states can still be filled or withdrawn: '2' has no fill yet and '7' is partly
// filled. CountFill and Cancel set the final ones, '8' for filled and '5' or '6' for withdrawn.
bool Open(char status) {
    return status == '2' || status == '7';
}

} // namespace

// Rebuilds the live state from the recorded rows. Positions, orders and money must all be read
// before the closing MarkToMarket, because that call rewrites the hold and fund rows they are read
// from.
PeerOrderBook::PeerOrderBook(const PeerData& data, PeerTradeBook records)
    : data_(data), records_(std::move(records)), market_(data.contracts) {
    // The book's own history keeps its numbers: new orders and deals follow them.
    for (const PeerTradeBook::Entrust& entrust : records_.entrusts) {
        // The highest number seen plus one: after rows numbered 1001 and 1005 the next order is
        // 1006.
        nextEntrustNo_ = std::max(nextEntrustNo_, LeadingNumber(entrust.entrustNo) + 1);
    }
    for (const PeerTradeBook::Deal& deal : records_.deals) {
        nextDealNo_ = std::max(nextDealNo_, LeadingNumber(deal.dealNo) + 1);
    }
    for (const PeerTradeBook::Hold& hold : records_.holds) {
        Position& position = positions_[{hold.fundAccount, hold.contract}];
        const long long lots = static_cast<long long>(PeerOrderNumber(hold.real).value_or(0));
        const long long today = static_cast<long long>(PeerOrderNumber(hold.todayOpen).value_or(0));
        const double average = PeerOrderNumber(hold.averagePrice).value_or(0);
        // Each row holds one side of a position; the two rows of a contract fill the two halves of
        // the same entry.
        if (hold.bs == "1") {
            position.longLots = lots;
            position.longToday = today;
            position.longAverage = average;
        } else {
            position.shortLots = lots;
            position.shortToday = today;
            position.shortAverage = average;
        }
    }
    for (const PeerTradeBook::Entrust& record : records_.entrusts) {
        Entrust entrust;
        entrust.status = record.status.empty() ? '2' : record.status[0];
        const PeerContract* contract = FindContract(record.contract);
        // A row whose contract is not in the data stays visible in the queries but does not become
        // a live order, so it is not matched and cannot be withdrawn.
        if (!contract) {
            continue;
        }
        entrust.entrustNo = LeadingNumber(record.entrustNo);
        entrust.fundAccount = record.fundAccount;
        entrust.exchange = record.exchange;
        entrust.code = record.contract;
        entrust.bs = record.bs;
        entrust.kp = record.kp;
        entrust.hedge = record.hedge;
        entrust.futuresAccount = record.futuresAccount;
        entrust.time = record.time;
        entrust.price = PeerOrderNumber(record.price).value_or(0);
        entrust.lots = static_cast<long long>(PeerOrderNumber(record.lots).value_or(0));
        entrust.filled = static_cast<long long>(PeerOrderNumber(record.filled).value_or(0));
        // The earlier fills are taken to be at the order's own price: 2 lots filled of an order at
        // 3500 give 7000. Record multiplies in the lots per hand later.
        entrust.fillMoney = entrust.price * static_cast<double>(entrust.filled);
        if (!Open(entrust.status)) {
            // Lots count as withdrawn only in the two withdrawn states: an order of 10 with 4
            // filled and status '5' has 6 withdrawn.
            entrust.withdrawn =
                entrust.status == '5' || entrust.status == '6' ? entrust.lots - entrust.filled : 0;
        } else if (entrust.kp == "1") {
            // Only opening orders freeze margin, and only for the lots still unfilled.
            entrust.frozenMargin =
                MarginOf(*contract, entrust.price, entrust.lots - entrust.filled);
        }
        entrusts_.push_back(entrust);
    }
    for (const PeerTradeBook::Fund& fund : records_.funds) {
        // The rights include the positions' floating profit; the book keeps them apart.
        money_[fund.fundAccount].staticRights = PeerOrderNumber(fund.rights).value_or(StartMoney) -
                                                PeerOrderNumber(fund.profit).value_or(0);
        money_[fund.fundAccount].closeProfit = PeerOrderNumber(fund.drop).value_or(0);
    }
    // Replaces the recorded floating profits and free money with figures at the market's starting
    // prices.
    MarkToMarket();
}

const PeerContract* PeerOrderBook::FindContract(const std::string& code) const {
    for (const PeerContract& contract : data_.contracts) {
        if (contract.code == code) {
            return &contract;
        }
    }
    return nullptr;
}

// Price times lots per hand times lots times the margin ratio: 2 lots at 3500 with 10 per hand and
// a ratio of 0.1 need 7000. Contract fields that are not numbers count as 1 per hand and a ratio
// of 0.1.
double PeerOrderBook::MarginOf(const PeerContract& contract, double price, long long lots) const {
    const double hand = PeerOrderNumber(contract.lotsPerHand).value_or(1);
    const double ratio = PeerOrderNumber(contract.openMarginRatio).value_or(0.1);
    return price * hand * static_cast<double>(lots) * ratio;
}

PeerOrderBook::Position PeerOrderBook::PositionOf(const std::string& fundAccount,
                                                  const std::string& code) const {
    std::lock_guard lock(bookLock_);
    // A lookup with find, so asking for a position that does not exist adds no empty one.
    const auto found = positions_.find({fundAccount, code});
    return found == positions_.end() ? Position{} : found->second;
}

void PeerOrderBook::SetPosition(const std::string& fundAccount, const std::string& code,
                                Position position) {
    std::lock_guard lock(bookLock_);
    positions_[{fundAccount, code}] = position;
    // The hold rows must be rewritten before the fund, because RecordFund adds up margin and
    // floating profit from those rows.
    RecordHolds(fundAccount, code);
    RecordFund(fundAccount);
}

// Moves money in (positive) or out (negative) and writes a flow row. A withdrawal above the free
// money changes nothing but the refreshed fund row and returns false.
bool PeerOrderBook::MoveMoney(const std::string& fundAccount, double amount,
                              const std::string& flowName) {
    std::lock_guard lock(bookLock_);
    const double enable = RecordFund(fundAccount);
    // Half a cent of tolerance lets a customer take out the balance as shown: with 99.996 free, a
    // withdrawal of 100.00 passes because the bound is 100.001.
    if (amount < 0 && -amount > enable + 0.005) {
        return false;
    }
    money_[fundAccount].staticRights += amount;
    // The balance in the flow row is the static rights after the move, without the floating profit
    // of open positions.
    const double rights = money_[fundAccount].staticRights;
    RecordFund(fundAccount);
    // The serial number runs over the flows of all accounts, not per account.
    const std::string serial = std::to_string(records_.flows.size() + 1);
    records_.flows.push_back({fundAccount, serial, amount > 0 ? "4001" : "4002", flowName,
                              Amount(amount), Amount(rights), "银行转账"});
    return true;
}

// Works the balance out afresh and rewrites the fund row on the way, so this is not a pure read.
double PeerOrderBook::FetchBalance(const std::string& fundAccount) {
    std::lock_guard lock(bookLock_);
    return RecordFund(fundAccount);
}

std::vector<PeerOrderBook::Entrust> PeerOrderBook::Entrusts(const std::string& fundAccount) const {
    std::lock_guard lock(bookLock_);
    std::vector<Entrust> result;
    for (const Entrust& entrust : entrusts_) {
        if (entrust.fundAccount == fundAccount) {
            result.push_back(entrust);
        }
    }
    return result;
}

// Handles the order functions itself and passes any other number to the recorded tables; nothing
// is returned when those do not know it either. The lock is taken in the default branch and not at
// the top because the order functions take it themselves, while the price check and the
// combination lookup read only contract data.
std::optional<Reply> PeerOrderBook::Answer(int functionNo, const std::string& fundAccount,
                                           const std::map<std::string, std::string>& fields) {
    switch (functionNo) {
    case ServerFunction::CheckContract:
        return CheckContract(fundAccount, PeerField(fields, "contract_code"));
    case ServerFunction::CheckEntrustPrice: {
        const PeerContract* contract = FindContract(PeerField(fields, "contract_code"));
        if (!contract) {
            return Reply::refusal("-301", "合约代码不存在");
        }
        return Reply::table({"enable_amount", "max_entrust_amount"},
                            {{"20", contract->volumeLimit}});
    }
    case ServerFunction::PlaceEntrust:
        return PlaceEntrust(fundAccount, fields);
    case ServerFunction::WithdrawEntrust:
        return Withdraw(fundAccount, PeerField(fields, "entrust_no"));
    case ServerFunction::CheckArbitContract:
        return ArbitContract(PeerField(fields, "contract_code"), PeerField(fields, "second_code"));
    case ServerFunction::PlaceArbitEntrust:
        // One contract: an order of the general entrust window's single-contract types.
        if (PeerField(fields, "second_code").empty()) {
            return PlaceGeneralEntrust(fundAccount, fields);
        }
        return PlaceCombination(fundAccount, fields);
    case ServerFunction::WithdrawAllEntrusts:
        return WithdrawAll(fundAccount);
    default: {
        std::lock_guard lock(bookLock_);
        std::optional<PeerTable> table = records_.Answer(functionNo, fundAccount, fields);
        if (!table) {
            return std::nullopt;
        }
        return Reply::table(std::move(table->fields), std::move(table->rows));
    }
    }
}

Reply PeerOrderBook::CheckContract(const std::string& account, const std::string& code) {
    const PeerContract* contract = FindContract(code);
    if (!contract) {
        return Reply::refusal("-301", "合约代码不存在");
    }
    std::lock_guard lock(bookLock_);
    // This adds an empty position when the account has none. It shows up in no query, since
    // RecordHolds writes no row for a side without lots.
    const Position position = positions_[{account, code}];
    // The quote can be dereferenced because the market was given a walk for every contract of the
    // same data.
    const PeerMarket::Tick tick = *market_.Quote(code);
    return Reply::table(
        {"futu_exch_type", "contract_code", "futu_price_step", "uplimited_price",
         "downlimited_price", "sale_low_price", "sale_low_amount", "buy_high_price",
         "buy_high_amount", "futu_last_price", "futu_open_price", "pre_square_price",
         "enable_balance", "buy_amount", "sale_amount", "real_buy_amount", "real_sale_amount"},
        {{contract->exchange, contract->code, contract->priceStep, contract->upperLimit,
          contract->lowerLimit, PeerOrderText(tick.asks[0].price),
          std::to_string(tick.asks[0].volume), PeerOrderText(tick.bids[0].price),
          std::to_string(tick.bids[0].volume), PeerOrderText(tick.last), PeerOrderText(tick.open),
          PeerOrderText(tick.preSettle), PeerOrderText(RecordFund(account)),
          std::to_string(position.longLots), std::to_string(position.shortLots),
          std::to_string(position.longToday), std::to_string(position.shortToday)}});
}

// Builds the combination of two contracts or the refusal to send back. The legs must differ and
// share an exchange, and their order counts: swapping them gives another code and other limits.
std::variant<PeerOrderBook::Combination, Reply>
PeerOrderBook::CombinationOf(const std::string& first, const std::string& second) const {
    Combination combination;
    combination.first = FindContract(first);
    combination.second = FindContract(second);
    if (!combination.first || !combination.second) {
        return Reply::refusal("-301", "合约代码不存在");
    }
    if (first == second || combination.first->exchange != combination.second->exchange) {
        return Reply::refusal("-308", "组合合约不存在");
    }
    combination.code = "SP " + first + "&" + second;
    // The limits are the extreme differences of the legs. With legs limited to 90 to 110 and 80 to
    // 100 the upper limit is 110 - 80 = 30 and the lower is 90 - 100 = -10, so a negative price
    // can be valid.
    combination.upper = PeerOrderNumber(combination.first->upperLimit).value_or(0) -
                        PeerOrderNumber(combination.second->lowerLimit).value_or(0);
    combination.lower = PeerOrderNumber(combination.first->lowerLimit).value_or(0) -
                        PeerOrderNumber(combination.second->upperLimit).value_or(0);
    return combination;
}

Reply PeerOrderBook::ArbitContract(const std::string& first, const std::string& second) {
    const auto pair = CombinationOf(first, second);
    if (const Reply* refusal = std::get_if<Reply>(&pair)) {
        return *refusal;
    }
    const Combination& c = std::get<Combination>(pair);
    return Reply::table(
        {"arbitrage_code", "arbi_status", "futu_price_step", "uplimited_price",
         "downlimited_price"},
        {{c.code, "N", c.first->priceStep, PeerOrderText(c.upper), PeerOrderText(c.lower)}});
}

std::variant<std::string, Reply> PeerOrderBook::TradingCodeOf(const std::string& account,
                                                              const std::string& exchange,
                                                              const std::string& named) const {
    std::string futuresAccount;
    bool anyCode = false;
    for (const PeerTradingCode& code : data_.tradingCodes) {
        if (code.fundAccount != account || code.exchange != exchange) {
            continue;
        }
        const bool first = !anyCode;
        anyCode = true;
        // Without a name the client's first code on the exchange is taken until one with main flag
        // "1" replaces it; with several such codes the last wins. With a name only that exact code
        // is accepted.
        if (named.empty() ? (first || code.mainFlag == "1") : code.futuresAccount == named) {
            futuresAccount = code.futuresAccount;
        }
    }
    // This test comes before the next one, so a client with no code at all on the exchange who
    // names one gets -310 and not -309.
    if (futuresAccount.empty() && !named.empty()) {
        return Reply::refusal("-310", "交易编码不是客户在该交易所的编码");
    }
    if (!anyCode) {
        return Reply::refusal("-309", "客户在该交易所没有交易编码");
    }
    return futuresAccount;
}

// Places an order for two legs as one entry. Contracts, trading code, lots and price are checked
// before the lock, as they depend only on the request and the data; free money and free lots are
// checked under it.
Reply PeerOrderBook::PlaceCombination(const std::string& account,
                                      const std::map<std::string, std::string>& f) {
    const auto text = [&](const char* name) {
        return QString::fromStdString(PeerField(f, name)).trimmed().toStdString();
    };
    const auto pair = CombinationOf(text("contract_code"), text("second_code"));
    if (const Reply* refusal = std::get_if<Reply>(&pair)) {
        return *refusal;
    }
    const Combination& combination = std::get<Combination>(pair);
    // The order names the combination its lookup gave, or none.
    const std::string named = text("arbitrage_code");
    if (!named.empty() && named != combination.code) {
        return Reply::refusal("-308", "组合合约不存在");
    }
    const auto tradingCode =
        TradingCodeOf(account, combination.first->exchange, text("futures_account"));
    if (const Reply* refusal = std::get_if<Reply>(&tradingCode)) {
        return *refusal;
    }
    const std::optional<double> price = PeerOrderNumber(PeerField(f, "futu_entrust_price"));
    const std::optional<double> lots = PeerOrderNumber(PeerField(f, "entrust_amount"));
    if (!price || !lots || *lots < 1 || std::floor(*lots) != *lots) {
        return Reply::refusal("-302", "委托数量错误");
    }
    // The limits are differences of decimals and may be off by a rounding error, so a price
    // exactly on a limit needs this small tolerance.
    if (*price < combination.lower - 1e-9 || *price > combination.upper + 1e-9) {
        return Reply::refusal("-303", "委托价格超出涨跌停板");
    }
    const std::string bs = PeerField(f, "entrust_bs");
    const std::string kp = PeerField(f, "futures_direction");
    const PeerContract& first = *combination.first;
    const PeerContract& second = *combination.second;
    // Held until Book returns, so the free money, free lots and quotes the order is checked
    // against cannot change before it is stored.
    std::lock_guard lock(bookLock_);
    Entrust entrust;
    entrust.lots = static_cast<long long>(*lots);
    if (kp == "1") {
        // Each leg freezes the margin of its last price.
        entrust.frozenMargin = MarginOf(first, market_.Quote(first.code)->last, entrust.lots) +
                               MarginOf(second, market_.Quote(second.code)->last, entrust.lots);
        // The new order is not yet in entrusts_, so the free money does not already contain its
        // own frozen margin.
        if (entrust.frozenMargin > RecordFund(account)) {
            return Reply::refusal("-304", "可用资金不足");
        }
    } else {
        // The first leg closes the side it does not trade, the second leg the other side.
        const auto closable = [&](const FreeLots& free) {
            return entrust.lots <= (kp == "4" ? free.today : free.total);
        };
        // Both legs need enough lots. A sell combination of 3 closes 3 long lots of the first
        // contract and 3 short lots of the second; a shortage in either refuses the whole order.
        if (!closable(FreeOf(account, first.code, bs == "2")) ||
            !closable(FreeOf(account, second.code, bs == "1"))) {
            return Reply::refusal("-305", "可平仓位不足");
        }
    }
    // The number is taken after the last check, so a refused order leaves no gap.
    entrust.entrustNo = nextEntrustNo_++;
    entrust.fundAccount = account;
    entrust.exchange = first.exchange;
    entrust.code = first.code;
    entrust.secondCode = second.code;
    entrust.arbitCode = combination.code;
    entrust.weaveType = text("weave_type").empty() ? "0" : text("weave_type");
    entrust.bs = bs;
    entrust.kp = kp;
    entrust.hedge = PeerField(f, "hedge_type").empty() ? "0" : PeerField(f, "hedge_type");
    entrust.futuresAccount = std::get<std::string>(tradingCode);
    entrust.time = QTime::currentTime().toString(QStringLiteral("HHmmss")).toStdString();
    entrust.price = *price;
    entrust.property = text("futu_entrust_prop").empty() ? '0' : text("futu_entrust_prop")[0];
    // The tick only satisfies the parameter: for an order with a second code Book calls
    // ExecuteCombination, which fetches the quotes of both legs itself.
    return Book(entrust, *market_.Quote(first.code));
}

// Stores an accepted order, records it and tries to fill it straight away. The order must be in
// entrusts_ first, because the fill changes the stored entry in place and the free lots and frozen
// money are summed over that list.
Reply PeerOrderBook::Book(const Entrust& entrust, const PeerMarket::Tick& tick) {
    entrusts_.push_back(entrust);
    Record(entrust);
    Reply reply = Reply::table({"entrust_no"}, {{std::to_string(entrust.entrustNo)}});
    // Uses the caller's copy, which the fill below does not touch, so the first return shows the
    // order as it was accepted. The returns of a fill or a cancel follow it.
    reply.returns.push_back(StatusOf(entrust));
    std::vector<ReturnEvent> executed = entrust.secondCode.empty()
                                            ? Execute(entrusts_.back(), tick)
                                            : ExecuteCombination(entrusts_.back(), true);
    if (!executed.empty()) {
        // A fill changes positions, so the holds and funds are valued again before the lock is
        // released.
        MarkToMarket();
    }
    reply.returns.insert(reply.returns.end(), executed.begin(), executed.end());
    return reply;
}

// Fills both legs by the same number of lots or neither. An arriving order and a resting one get
// their leg prices from different rules; when the rule gives no prices the order stays as it is.
std::vector<PeerOrderBook::ReturnEvent> PeerOrderBook::ExecuteCombination(Entrust& entrust,
                                                                          bool arriving) {
    const std::optional<PeerMarket::Tick> first = market_.Quote(entrust.code);
    const std::optional<PeerMarket::Tick> second = market_.Quote(entrust.secondCode);
    if (!Open(entrust.status) || !first || !second) {
        return {};
    }
    const bool buy = entrust.bs == "1";
    const std::optional<PeerOrderRules::LegPrices> prices =
        arriving ? PeerOrderRules::CombinationArrival(buy, entrust.price, *first, *second)
                 : PeerOrderRules::CombinationResting(buy, entrust.price, *first, *second);
    if (!prices) {
        return {};
    }
    return FillCombination(entrust, FillableLots(entrust), *prices);
}

// Passing a type read from the request switches off the rule in PlaceEntrust by which a price of 0
// means an order at the market.
Reply PeerOrderBook::PlaceGeneralEntrust(const std::string& account,
                                         const std::map<std::string, std::string>& fields) {
    // The window's order types: limit, market, and stop-loss and take-profit orders
    // that wait for their trigger price (spring_price), at the market or at a limit.
    return PlaceEntrust(account, fields,
                        PeerOrderRules::TypeOf(PeerField(fields, "futu_entrust_prop")));
}

// Checks a single-contract order and books it. The checks run from contract, trading code, lots
// and price to trigger and then to free money or lots, and the first that fails decides the
// refusal; until then no order is stored.
Reply PeerOrderBook::PlaceEntrust(const std::string& account,
                                  const std::map<std::string, std::string>& f,
                                  std::optional<PeerOrderRules::Type> type) {
    const PeerContract* contract = FindContract(PeerField(f, "contract_code"));
    if (!contract) {
        return Reply::refusal("-301", "合约代码不存在");
    }
    // An exchange takes an order only under one of the client's own trading codes there:
    // the one the order names, or else the client's main code of that exchange.
    const auto tradingCode = TradingCodeOf(
        account, contract->exchange,
        QString::fromStdString(PeerField(f, "futures_account")).trimmed().toStdString());
    if (const Reply* refusal = std::get_if<Reply>(&tradingCode)) {
        return *refusal;
    }
    const std::string& futuresAccount = std::get<std::string>(tradingCode);
    const std::optional<double> price = PeerOrderNumber(PeerField(f, "futu_entrust_price"));
    const std::optional<double> lots = PeerOrderNumber(PeerField(f, "entrust_amount"));
    // A missing or unreadable price is refused here too, so an order at the market still has to
    // carry a number as its price. A lot count such as 1.5 fails the floor test.
    if (!price || !lots || *lots < 1 || std::floor(*lots) != *lots) {
        return Reply::refusal("-302", "委托数量错误");
    }
    // An order without a type of its own (1004) is at the market when its price is 0.
    const PeerOrderRules::Type orderType =
        type.value_or(*price == 0 ? PeerOrderRules::Type::Market : PeerOrderRules::Type::Limit);
    const bool atMarket = PeerOrderRules::AtMarket(orderType);
    const double upper = PeerOrderNumber(contract->upperLimit).value_or(0);
    const double lower = PeerOrderNumber(contract->lowerLimit).value_or(0);
    // The limits themselves are valid prices. An order at the market skips the test since its
    // price field is not used as a limit.
    if (!atMarket && (*price < lower || *price > upper)) {
        return Reply::refusal("-303", "委托价格超出涨跌停板");
    }
    double trigger = 0;
    if (PeerOrderRules::WaitsForTrigger(orderType)) {
        // A missing trigger counts as 0 and is refused whenever the lower limit is above 0.
        trigger = PeerOrderNumber(PeerField(f, "spring_price")).value_or(0);
        if (trigger < lower || trigger > upper) {
            return Reply::refusal("-309", "触发价格超出涨跌停板");
        }
    }
    const std::string bs = PeerField(f, "entrust_bs");
    const std::string kp = PeerField(f, "futures_direction");
    std::lock_guard lock(bookLock_);
    const PeerMarket::Tick tick = *market_.Quote(contract->code);
    Entrust entrust;
    entrust.lots = static_cast<long long>(*lots);
    if (kp == "1") {
        // An order at the market freezes at the price it is expected to meet.
        const double opposite = bs == "1" ? tick.asks[0].price : tick.bids[0].price;
        // The choice runs from the limit price to the trigger price to the best opposite price. At
        // a price limit the opposite side may be empty and give 0, and then the next statement
        // uses the last price.
        const double frozenAt = !atMarket ? *price : trigger > 0 ? trigger : opposite;
        entrust.frozenMargin =
            MarginOf(*contract, frozenAt > 0 ? frozenAt : tick.last, entrust.lots);
        if (entrust.frozenMargin > RecordFund(account)) {
            return Reply::refusal("-304", "可用资金不足");
        }
    } else {
        // A sell closes long positions, a buy short ones; "4" only today's. Lots that
        // open close orders already claim cannot be closed twice.
        const FreeLots free = FreeOf(account, contract->code, bs == "2");
        // With 5 lots free, 2 of them opened today, an order for 3 passes as an ordinary close and
        // is refused under "4".
        if (entrust.lots > (kp == "4" ? free.today : free.total)) {
            return Reply::refusal("-305", "可平仓位不足");
        }
    }
    entrust.entrustNo = nextEntrustNo_++;
    entrust.fundAccount = account;
    entrust.exchange = contract->exchange;
    entrust.code = contract->code;
    entrust.bs = bs;
    entrust.kp = kp;
    entrust.hedge = PeerField(f, "hedge_type").empty() ? "0" : PeerField(f, "hedge_type");
    entrust.futuresAccount = futuresAccount;
    // A missing or non-numeric batch number becomes 0.
    entrust.batchNo = std::atoi(PeerField(f, "batch_no").c_str());
    entrust.time = QTime::currentTime().toString(QStringLiteral("HHmmss")).toStdString();
    entrust.price = *price;
    // The type is kept as one character, and Execute turns it back into a type each time it looks
    // at the order.
    entrust.property = PeerOrderRules::PropertyOf(orderType);
    entrust.trigger = trigger;
    entrust.waiting = PeerOrderRules::WaitsForTrigger(orderType);
    return Book(entrust, tick);
}

// Tries an order against the market as an arriving one. It serves new orders from Book and waiting
// orders from Match, and returns nothing when the order is closed, still waiting or simply left to
// rest.
std::vector<PeerOrderBook::ReturnEvent> PeerOrderBook::Execute(Entrust& entrust,
                                                               const PeerMarket::Tick& tick) {
    std::vector<ReturnEvent> events;
    if (!Open(entrust.status)) {
        return events;
    }
    const PeerOrderRules::Type type = PeerOrderRules::TypeOf(std::string(1, entrust.property));
    const bool buy = entrust.bs == "1";
    if (entrust.waiting) {
        if (!PeerOrderRules::Triggered(type, buy, entrust.trigger, tick.last)) {
            return events;
        }
        // Once triggered the order does not wait again. It goes on in this same call with the same
        // tick, and what a limit order leaves unfilled rests like any other.
        entrust.waiting = false;
    }
    const bool atMarket = PeerOrderRules::AtMarket(type);
    const std::optional<double> price =
        PeerOrderRules::ArrivalPrice(buy, atMarket, entrust.price, tick);
    if (price) {
        // The status return first, then the fill, as a counter reports them.
        ReturnEvent fill = Fill(entrust, FillableLots(entrust), *price);
        events.push_back(StatusOf(fill.entrust));
        events.push_back(std::move(fill));
    }
    // What an order at the market does not meet at once is cancelled, not left to rest.
    if (atMarket && Open(entrust.status)) {
        // An order at the market for 10 lots with a fill limit of 4 fills 4 here and has the other
        // 6 cancelled, which ends it in status '5'.
        events.push_back(Cancel(entrust));
    }
    return events;
}

// Works out how many lots of one side can still be closed, today's and in total, after the claims
// of open close orders. Placing orders and writing the hold rows both use it, so a query shows the
// same free lots that an order is checked against.
PeerOrderBook::FreeLots PeerOrderBook::FreeOf(const std::string& account, const std::string& code,
                                              bool longSide) const {
    const auto found = positions_.find({account, code});
    const Position position = found == positions_.end() ? Position{} : found->second;
    const long long held = std::max(0LL, longSide ? position.longLots : position.shortLots);
    // Today's lots are kept between 0 and the lots held. The line above makes the held count at
    // least 0, which the clamp needs as its upper bound.
    const long long today =
        std::clamp(longSide ? position.longToday : position.shortToday, 0LL, held);
    long long closeToday = 0;
    long long close = 0;
    for (const Entrust& entrust : entrusts_) {
        // Opening orders claim no lots, and filled or withdrawn orders have released theirs.
        if (entrust.fundAccount != account || entrust.kp == "1" || !Open(entrust.status)) {
            continue;
        }
        // A combination's second leg trades the other way.
        const bool claims = (entrust.code == code && (entrust.bs == "2") == longSide) ||
                            (!entrust.secondCode.empty() && entrust.secondCode == code &&
                             (entrust.bs == "1") == longSide);
        if (claims) {
            (entrust.kp == "4" ? closeToday : close) += entrust.lots - entrust.filled;
        }
    }
    // A close that does not say "today" takes the lots of earlier days first.
    const long long fromToday = closeToday + std::max(0LL, close - (held - today));
    // Example: 10 held, 4 of them from today, with open closes of 8 ordinary lots and 1 of
    // today's. The ordinary ones use up the 6 older lots and 2 of today's, so 3 of today's are
    // claimed; 1 of today's and 1 in total stay free.
    return {std::max(0LL, today - fromToday), std::max(0LL, held - closeToday - close)};
}

// The unfilled lots, cut to the smallest fill limit set for the contracts of the order. The limit
// applies to each single fill and is not used up; a limit of 0 or less means no limit.
long long PeerOrderBook::FillableLots(const Entrust& entrust) const {
    long long open = entrust.lots - entrust.filled;
    for (const std::string* code : {&entrust.code, &entrust.secondCode}) {
        const auto limit = fillLimits_.find(*code);
        if (limit != fillLimits_.end() && limit->second > 0) {
            open = std::min(open, limit->second);
        }
    }
    return open;
}

// Ends an open order. The final status must be set before Record runs: the fund is summed over
// open orders only, so this is what releases the margin in the rows.
PeerOrderBook::ReturnEvent PeerOrderBook::Cancel(Entrust& entrust) {
    entrust.withdrawn = entrust.lots - entrust.filled;
    entrust.frozenMargin = 0;
    entrust.waiting = false;
    entrust.status = entrust.filled > 0 ? '5' : '6';
    Record(entrust);
    return StatusOf(entrust);
}

Reply PeerOrderBook::Withdraw(const std::string& account, const std::string& entrustNo) {
    std::lock_guard lock(bookLock_);
    for (Entrust& entrust : entrusts_) {
        // The numbers are compared as text, so leading zeros or blanks in the request do not
        // match. An order of another account is answered as one that does not exist.
        if (entrust.fundAccount == account && std::to_string(entrust.entrustNo) == entrustNo) {
            if (!Open(entrust.status)) {
                return Reply::refusal("-306", "该委托不能撤单");
            }
            const ReturnEvent event = Cancel(entrust);
            Reply reply = Reply::table({"entrust_no"}, {{entrustNo}});
            reply.returns.push_back(event);
            return reply;
        }
    }
    return Reply::refusal("-307", "委托不存在");
}

// Succeeds even when nothing is open; the cancelled orders show up only as returns, one for each.
Reply PeerOrderBook::WithdrawAll(const std::string& account) {
    std::lock_guard lock(bookLock_);
    Reply reply = Reply::table({"error_no"}, {{"0"}});
    for (Entrust& entrust : entrusts_) {
        if (entrust.fundAccount == account && Open(entrust.status)) {
            reply.returns.push_back(Cancel(entrust));
        }
    }
    return reply;
}

void PeerOrderBook::SetFillLimit(const std::string& code, long long lots) {
    std::lock_guard lock(bookLock_);
    fillLimits_[code] = lots;
}

// Books one fill of a single-contract order. The position and the filled count must both change
// before Record: with only the position reduced, a close order would still claim the lots it has
// just closed and the free lots would come out too low.
PeerOrderBook::ReturnEvent PeerOrderBook::Fill(Entrust& entrust, long long lots, double price) {
    const std::string dealNo = FillLeg(entrust, entrust.code, entrust.bs, lots, price);
    CountFill(entrust, lots, price);
    ReturnEvent event{entrust, true, dealNo, price, lots};
    Record(entrust);
    return event;
}

// Books one fill of a combination: a deal for each leg on opposite sides, but a single count on
// the order. The three returns are the order's status and then one fill for each leg.
std::vector<PeerOrderBook::ReturnEvent>
PeerOrderBook::FillCombination(Entrust& entrust, long long lots,
                               const PeerOrderRules::LegPrices& prices) {
    const std::string secondBs = entrust.bs == "1" ? "2" : "1";
    const std::string firstDeal = FillLeg(entrust, entrust.code, entrust.bs, lots, prices.first);
    const std::string secondDeal =
        FillLeg(entrust, entrust.secondCode, secondBs, lots, prices.second);
    // The order's own price is a difference, so its fill money counts the difference too: legs at
    // 3500 and 3450 add 50 for each lot.
    CountFill(entrust, lots, prices.first - prices.second);
    Record(entrust);
    // Each leg's fill return names its own contract and side.
    Entrust secondLeg = entrust;
    secondLeg.code = entrust.secondCode;
    secondLeg.bs = secondBs;
    return {StatusOf(entrust), ReturnEvent{entrust, true, firstDeal, prices.first, lots},
            ReturnEvent{secondLeg, true, secondDeal, prices.second, lots}};
}

// Applies one deal to the position of one contract and adds its deal row. Side and contract come
// as parameters because the second leg of a combination differs from the order in both; the order
// supplies the account and whether it opens or closes.
std::string PeerOrderBook::FillLeg(const Entrust& entrust, const std::string& code,
                                   const std::string& bs, long long lots, double price) {
    const PeerContract& contract = *FindContract(code);
    Position& position = positions_[{entrust.fundAccount, code}];
    const bool buy = bs == "1";
    const double hand = PeerOrderNumber(contract.lotsPerHand).value_or(1);
    if (entrust.kp == "1") {
        long long& held = buy ? position.longLots : position.shortLots;
        double& average = buy ? position.longAverage : position.shortAverage;
        // An average weighted by lots: 2 lots held at 100 and 1 more at 106 give 306 / 3 = 102.
        average = (average * static_cast<double>(held) + price * static_cast<double>(lots)) /
                  static_cast<double>(held + lots);
        held += lots;
        (buy ? position.longToday : position.shortToday) += lots;
    } else {
        // A buy closes the short side, a sell the long side; profit against the average.
        long long& held = buy ? position.shortLots : position.longLots;
        long long& today = buy ? position.shortToday : position.longToday;
        const double average = buy ? position.shortAverage : position.longAverage;
        // Selling 2 long lots at 110 against an average of 100 with 10 per hand gives 10 * 10 * 2
        // = 200. The average itself stays, as closing does not change the cost of the lots left.
        const double profit =
            (buy ? average - price : price - average) * hand * static_cast<double>(lots);
        Money& money = money_[entrust.fundAccount];
        // The profit moves into the static rights because the closed lots no longer count in the
        // floating profit.
        money.staticRights += profit;
        money.closeProfit += profit;
        held -= lots;
        // Under "4" the closed lots come off today's. Otherwise older lots go first and today's
        // are only capped by what is left: closing 8 of 10 held with 4 from today leaves 2, both
        // from today.
        today = entrust.kp == "4" ? today - lots : std::min(today, held);
    }
    const std::string dealNo = "D" + std::to_string(nextDealNo_++);
    records_.deals.push_back({entrust.fundAccount, dealNo, std::to_string(entrust.entrustNo),
                              QTime::currentTime().toString(QStringLiteral("HHmmss")).toStdString(),
                              entrust.exchange, code, bs, entrust.kp, Price(price),
                              std::to_string(lots), "0"});
    return dealNo;
}

void PeerOrderBook::CountFill(Entrust& entrust, long long lots, double price) {
    entrust.filled += lots;
    entrust.fillMoney += price * static_cast<double>(lots);
    const bool complete = entrust.filled >= entrust.lots;
    // Frozen margin shrinks with the unfilled lots. An order of 10 that froze 7000 keeps 7000 * 6
    // / 10 = 4200 after a fill of 4; the filled count is already raised, so the divisor adds the
    // lots back to get the earlier remainder.
    entrust.frozenMargin = complete ? 0
                                    : entrust.frozenMargin *
                                          static_cast<double>(entrust.lots - entrust.filled) /
                                          static_cast<double>(entrust.lots - entrust.filled + lots);
    entrust.status = complete ? '8' : '7';
}

// Goes through the open orders in the order they were stored and fills those the market now
// reaches. Called with bookLock_ held by the two methods that move the market. Fills add no
// orders, so the references into entrusts_ stay valid during the loop.
std::vector<PeerOrderBook::ReturnEvent> PeerOrderBook::Match() {
    std::vector<ReturnEvent> events;
    for (Entrust& entrust : entrusts_) {
        if (!Open(entrust.status)) {
            continue;
        }
        if (!entrust.secondCode.empty()) {
            std::vector<ReturnEvent> executed = ExecuteCombination(entrust, false);
            events.insert(events.end(), executed.begin(), executed.end());
            continue;
        }
        const auto tick = market_.Quote(entrust.code);
        if (!tick) {
            continue;
        }
        // A stop order the new price sets off meets the market as it arrives.
        if (entrust.waiting) {
            std::vector<ReturnEvent> executed = Execute(entrust, *tick);
            events.insert(events.end(), executed.begin(), executed.end());
            continue;
        }
        if (PeerOrderRules::RestingFills(entrust.bs == "1", entrust.price, *tick)) {
            // A resting order fills at its own price, even when the market has moved past it.
            ReturnEvent fill = Fill(entrust, FillableLots(entrust), entrust.price);
            events.push_back(StatusOf(fill.entrust));
            events.push_back(std::move(fill));
        }
    }
    // Needed even without a fill, because the new prices change the floating profit of every
    // position.
    MarkToMarket();
    return events;
}

// Restarts only the random numbers; the prices stay where they are. To repeat a run the market
// must also start from the same state.
void PeerOrderBook::SeedMarket(std::uint32_t seed) {
    std::lock_guard lock(bookLock_);
    market_.Seed(seed);
}

std::vector<PeerOrderBook::ReturnEvent> PeerOrderBook::StepMarket() {
    std::lock_guard lock(bookLock_);
    // Move and match happen under one lock, so no order can slip in between and be checked against
    // prices that have not been matched yet.
    market_.Step();
    return Match();
}

std::vector<PeerOrderBook::ReturnEvent> PeerOrderBook::SetMarketPrice(const std::string& code,
                                                                      double price) {
    std::lock_guard lock(bookLock_);
    if (!market_.SetPrice(code, price)) {
        return {};
    }
    // Tries all open orders and not just those of the moved contract; combinations with this
    // contract as a leg are reached that way.
    return Match();
}

std::optional<PeerMarket::Tick> PeerOrderBook::Quote(const std::string& code) const {
    std::lock_guard lock(bookLock_);
    return market_.Quote(code);
}

// Not const, because the market may add a walk for a leg that is not among the listed contracts.
std::optional<PeerMarket::ArbitTick> PeerOrderBook::ArbitQuote(const std::string& code) {
    std::lock_guard lock(bookLock_);
    return market_.ArbitQuote(code);
}

// Lists the contracts of the data, so a walk the market added for a combination leg does not
// appear. It needs no lock since it does not touch the live state.
std::vector<std::string> PeerOrderBook::MarketCodes() const {
    std::vector<std::string> codes;
    for (const PeerContract& contract : data_.contracts) {
        codes.push_back(contract.code);
    }
    return codes;
}

std::vector<std::string> PeerOrderBook::ArbitCodes() const {
    std::lock_guard lock(bookLock_);
    std::vector<std::string> codes;
    for (const PeerTradeBook::Arbit& arbit : records_.arbits) {
        codes.push_back(arbit.code);
    }
    return codes;
}

// Writes an order's current state to its query row, replacing the row with the same account and
// number or adding one. Every change to an order has to end here, or the queries keep showing the
// old state.
void PeerOrderBook::Record(const Entrust& entrust) {
    const std::string no = std::to_string(entrust.entrustNo);
    // A combination's rows name the combination.
    PeerTradeBook::Entrust row{entrust.fundAccount,
                               no,
                               entrust.time,
                               entrust.exchange,
                               entrust.secondCode.empty() ? entrust.code : entrust.arbitCode,
                               entrust.bs,
                               entrust.kp,
                               Price(entrust.price),
                               std::to_string(entrust.lots),
                               std::to_string(entrust.filled),
                               std::string(1, entrust.status),
                               entrust.futuresAccount,
                               entrust.hedge,
                               std::string(),
                               std::string(1, entrust.property),
                               entrust.trigger > 0 ? Price(entrust.trigger) : std::string(),
                               std::string(),
                               std::string(),
                               entrust.weaveType};
    // The amount in the row is the fill money times the lots per hand: 7000 with 10 per hand gives
    // 70000. A combination uses the lots per hand of its first leg.
    if (const PeerContract* contract = FindContract(entrust.code)) {
        row.perHand = contract->lotsPerHand;
        row.balance =
            Amount(entrust.fillMoney * PeerOrderNumber(contract->lotsPerHand).value_or(1));
    }
    const auto existing = std::find_if(
        records_.entrusts.begin(), records_.entrusts.end(), [&](const PeerTradeBook::Entrust& e) {
            return e.fundAccount == entrust.fundAccount && e.entrustNo == no;
        });
    if (existing == records_.entrusts.end()) {
        records_.entrusts.push_back(row);
    } else {
        *existing = row;
    }
    // An order without any fill still changes these rows, since a close order claims free lots and
    // an opening order freezes margin.
    RecordHolds(entrust.fundAccount, entrust.code);
    if (!entrust.secondCode.empty()) {
        RecordHolds(entrust.fundAccount, entrust.secondCode);
    }
    RecordFund(entrust.fundAccount);
}

// Rebuilds the hold rows of one account and contract from the position: at most two, the long side
// first, and none for a side without lots.
void PeerOrderBook::RecordHolds(const std::string& account, const std::string& code) {
    const PeerContract* contract = FindContract(code);
    if (!contract) {
        return;
    }
    const Position& position = positions_[{account, code}];
    const auto tick = market_.Quote(code);
    const double hand = PeerOrderNumber(contract->lotsPerHand).value_or(1);
    std::string futuresAccount;
    for (const PeerTradingCode& trading : data_.tradingCodes) {
        // The rows show the first trading code the account has on the exchange, whichever code the
        // orders named.
        if (futuresAccount.empty() && trading.fundAccount == account &&
            trading.exchange == contract->exchange) {
            futuresAccount = trading.futuresAccount;
        }
    }
    std::vector<PeerTradeBook::Hold>& holds = records_.holds;
    const auto at = std::find_if(holds.begin(), holds.end(), [&](const PeerTradeBook::Hold& h) {
        return h.fundAccount == account && h.contract == code;
    });
    // Kept as an offset because erasing invalidates the iterator. The new rows go back to where
    // the old ones stood, so the list does not change its order with every update; a new holding
    // goes to the end.
    const std::ptrdiff_t insertAt = at - holds.begin();
    holds.erase(std::remove_if(holds.begin(), holds.end(),
                               [&](const PeerTradeBook::Hold& h) {
                                   return h.fundAccount == account && h.contract == code;
                               }),
                holds.end());
    std::vector<PeerTradeBook::Hold> rows;
    for (const bool buy : {true, false}) {
        const long long lots = buy ? position.longLots : position.shortLots;
        if (lots <= 0) {
            continue;
        }
        const double average = buy ? position.longAverage : position.shortAverage;
        // Without a quote the average price stands in, which makes the floating profit 0.
        const double last = tick ? tick->last : average;
        // A short side gains when the price falls: 2 lots sold at an average of 100 with the last
        // price at 95 and 10 per hand float at 5 * 10 * 2 = 100.
        const double floating =
            (buy ? last - average : average - last) * hand * static_cast<double>(lots);
        // What the close orders leave: today's lots and all lots still free.
        const FreeLots free = FreeOf(account, code, buy);
        // The margin is taken at the average price, so it does not move with the market; only the
        // floating profit does.
        rows.push_back({account, contract->exchange, code, buy ? "1" : "2",
                        std::to_string(free.today), std::to_string(free.total),
                        std::to_string(lots), Price(average),
                        Amount(MarginOf(*contract, average, lots)), Amount(floating),
                        Amount(floating), futuresAccount, "0"});
    }
    holds.insert(holds.begin() + std::min<std::ptrdiff_t>(insertAt, holds.size()), rows.begin(),
                 rows.end());
}

// Works out an account's money from its hold rows and open orders, writes the fund row and returns
// the free money unrounded. The hold rows must be up to date when it is called.
double PeerOrderBook::RecordFund(const std::string& account) {
    double margin = 0;
    double profit = 0;
    for (const PeerTradeBook::Hold& hold : records_.holds) {
        if (hold.fundAccount == account) {
            margin += PeerOrderNumber(hold.margin).value_or(0);
            profit += PeerOrderNumber(hold.floatProfit).value_or(0);
        }
    }
    double frozen = 0;
    for (const Entrust& entrust : entrusts_) {
        if (entrust.fundAccount == account && Open(entrust.status)) {
            frozen += entrust.frozenMargin;
        }
    }
    const auto found = money_.find(account);
    const Money money = found == money_.end() ? Money{} : found->second;
    const double rights = money.staticRights + profit;
    // With static rights of 100000, a floating profit of 500, a margin of 7000 and 3500 frozen,
    // the rights are 100500 and 90000 is free.
    const double enable = rights - margin - frozen;
    for (PeerTradeBook::Fund& fund : records_.funds) {
        if (fund.fundAccount == account) {
            fund.rights = Amount(rights);
            fund.enable = fund.fetch = Amount(enable);
            fund.margin = Amount(margin);
            fund.frozen = Amount(frozen);
            fund.drop = fund.dropFloat = Amount(money.closeProfit);
            fund.profit = fund.profitFloat = Amount(profit);
            fund.exchangeMargin = Amount(margin * 0.9);
            return enable;
        }
    }
    // An account without a fund row gets one. Its second value is the static rights less the
    // profit closed so far, that is, the money before any closing.
    records_.funds.push_back({account, Amount(money.staticRights - money.closeProfit),
                              Amount(rights), Amount(enable), Amount(enable), "0", Amount(margin),
                              Amount(frozen), Amount(money.closeProfit), Amount(money.closeProfit),
                              Amount(profit), Amount(profit), Amount(margin * 0.9)});
    return enable;
}

// Values all positions at the current prices. The holds of every contract come first and then each
// account's fund once, as a fund sums over all its contracts. Accounts without a position are left
// out, for their money does not depend on prices.
void PeerOrderBook::MarkToMarket() {
    std::set<std::string> accounts;
    for (const auto& [key, position] : positions_) {
        // RecordHolds looks the position up with operator[], but the key exists already, so
        // nothing is inserted into the map this loop is running over.
        RecordHolds(key.first, key.second);
        accounts.insert(key.first);
    }
    for (const std::string& account : accounts) {
        RecordFund(account);
    }
}

// A refusal carries only the error number and text: no rows and no order returns, so subscribers
// hear nothing of it.
PeerOrderBook::Reply PeerOrderBook::Reply::refusal(std::string errorNo, std::string errorInfo) {
    Reply reply;
    reply.accepted = false;
    reply.errorNo = std::move(errorNo);
    reply.errorInfo = std::move(errorInfo);
    return reply;
}

PeerOrderBook::Reply PeerOrderBook::Reply::table(std::vector<std::string> fields,
                                                 std::vector<std::vector<std::string>> rows) {
    Reply reply;
    reply.fields = std::move(fields);
    reply.rows = std::move(rows);
    return reply;
}
