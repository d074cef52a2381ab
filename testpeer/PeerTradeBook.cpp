/*
 * Turns text records of a simulated broker's books into the answers of account queries. Load sorts
 * each record by its first word into one of the book's vectors, filling the structs by position.
 * Answer picks the vector for a function number, keeps the records that pass the request's
 * filters, and lays out rows whose cells follow the column names by position alone. The longer
 * lists then go through PeerTable::Page, which needs the position text put into each row here.
 * Values stay text as they came from the file and become numbers only where something is compared
 * or computed. Answer is const, so a loaded book can be asked again without changing.
 */
#include "PeerTradeBook.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>

#include "PeerData.h"
#include "ServerFunctions.h"

namespace {

using Row = std::vector<std::string>;

// A code outside the table gives an empty name, so the row keeps its column. The returned pointers
// are string literals and stay valid for the whole run.
const char* StatusName(const std::string& code) {
    static const std::pair<const char*, const char*> kNames[] = {
        {"0", "未报"},     {"1", "待报"}, {"2", "已报"}, {"3", "已报待撤"},
        {"4", "部成待撤"}, {"5", "部撤"}, {"6", "已撤"}, {"7", "部成"},
        {"8", "已成"},     {"9", "废单"}, {"C", "正报"}, {"D", "撤废"},
    };
    for (const auto& [key, name] : kNames) {
        if (code == key) {
            return name;
        }
    }
    return "";
}

// std::stoi reads the leading number and ignores what follows, so "12x" gives 12. Text without a
// number, or one too large for int, throws and counts as 0.
int ToInt(const std::string& text) {
    try {
        return std::stoi(text);
    } catch (const std::exception&) {
        return 0;
    }
}

// The number in a record's number text ("D5001" gives 5001).
long long NumberIn(const std::string& text) {
    // Starting at the first digit skips a letter prefix, and a minus sign with it. Reading stops
    // at the next non-digit, so "D12-7" gives 12.
    const std::size_t first = text.find_first_of("0123456789");
    if (first == std::string::npos) {
        return 0;
    }
    try {
        return std::stoll(text.substr(first));
    } catch (const std::exception&) {
        return 0;
    }
}

// The trading date of the peer's day: the day's records answer with it.
const char* const kTradingDate = "20240105";

// A date YYYYMMDD within the request's range; a missing bound does not limit.
bool InRange(const std::string& date, const std::string& first, const std::string& last) {
    // Dates written YYYYMMDD order as plain integers: 20231229 lies before 20240105. Both bounds
    // belong to the range.
    const int day = ToInt(date);
    return (first.empty() || day >= ToInt(first)) && (last.empty() || day <= ToInt(last));
}

// The lots a cancel released: what was left unfilled of a cancelled order.
std::string CancelledLots(const PeerTradeBook::Entrust& e) {
    // An order of 10 lots with 4 filled and status "5" gives "6". Other statuses give "0" even
    // when lots are unfilled, because nothing of them has been cancelled.
    return e.status == "5" || e.status == "6" ? std::to_string(ToInt(e.lots) - ToInt(e.filled))
                                              : "0";
}

// The day's deals as totals (query_mode 1 by order, 2 by contract, side, open/close and
// price, 3 by contract, side and open/close), in the order of each total's first deal: the
// lots and fees summed, the price the average over the lots, the time the last deal's.
std::vector<std::vector<std::string>>
DealTotals(const std::vector<const PeerTradeBook::Deal*>& deals, int mode) {
    struct Total {
        // The deal that opened the total supplies its descriptive columns. Null marks an entry
        // that the map has just created. The pointer leads into the book's own vector.
        const PeerTradeBook::Deal* first = nullptr;
        long long lots = 0;
        double money = 0;
        double fee = 0;
        std::string time;
    };
    // A std::map iterates in key order, so the order in which the totals first appeared is kept
    // separately here.
    std::vector<std::string> keys;
    std::map<std::string, Total> totals;
    for (const PeerTradeBook::Deal* d : deals) {
        // The separator keeps neighbouring fields from running together into the same key for
        // different deals.
        const std::string side = d->contract + '|' + d->bs + '|' + d->kp;
        // Mode 2 compares the price as text, so "3500" and "3500.0" would open two totals.
        const std::string key = mode == 1 ? d->entrustNo : mode == 2 ? side + '|' + d->price : side;
        Total& total = totals[key];
        if (total.first == nullptr) {
            total.first = d;
            keys.push_back(key);
        }
        const long long lots = ToInt(d->lots);
        total.lots += lots;
        // Price times lots, without the units per lot, is enough for a weighted average: 2 lots at
        // 3500 and 1 at 3506 sum to 10506, and 10506 / 3 gives 3502.
        total.money += std::strtod(d->price.c_str(), nullptr) * static_cast<double>(lots);
        total.fee += std::strtod(d->fee.c_str(), nullptr);
        // Times compare as numbers, since as text "93015" would sort after "101500".
        if (total.time.empty() || ToInt(d->time) > ToInt(total.time)) {
            total.time = d->time;
        }
    }
    std::vector<std::vector<std::string>> rows;
    for (const std::string& key : keys) {
        const Total& total = totals[key];
        const PeerTradeBook::Deal& d = *total.first;
        // In mode 2 the deals of a total share one price text, which is passed on unrounded. The
        // other modes compute the average, and a total of no lots gets 0 instead of a division by
        // zero.
        const std::string price =
            mode == 2 ? d.price
                      : PeerTable::Decimals(
                            total.lots > 0 ? total.money / static_cast<double>(total.lots) : 0, 4);
        // The number of the first deal places the total in the paging order, matching the order in
        // which the totals were opened when deals are numbered upward.
        const std::string position = PeerTable::Position(NumberIn(d.dealNo));
        // A total stands for several deals, so the deal number stays empty, and the order number
        // is given only when the total is for one order.
        rows.push_back({"", mode == 1 ? d.entrustNo : "", d.contract, d.bs, d.kp, price, price,
                        std::to_string(total.lots), total.time, PeerTable::Decimals(total.fee, 2),
                        d.exchange, "", kTradingDate, position, position});
    }
    return rows;
}

} // namespace

// The macro is joined to the file name at compile time, so the build has to define it as a string
// literal.
QString PeerTradeBook::DefaultFile() {
    return QStringLiteral(VELONTRA_PEER_DATA "/trades.txt");
}

// The callback returns false for an unknown kind or a wrong number of fields. When ReadPeerRecords
// reports failure, the partly filled book is thrown away and the caller gets none.
std::optional<PeerTradeBook> PeerTradeBook::Load(const QString& fileName) {
    PeerTradeBook book;
    const bool read = ReadPeerRecords(fileName, [&](const Row& f) {
        const std::string& kind = f[0];
        // The count includes the kind itself: an entrust has 13 values and so 14 fields. It must
        // match exactly, because the aggregates below are filled by position and a shifted field
        // would land in the wrong member.
        const auto need = [&](std::size_t count) { return f.size() == count; };
        if (kind == "entrust" && need(14)) {
            book.entrusts.push_back(
                {f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10], f[11], f[12], f[13]});
        } else if (kind == "deal" && need(12)) {
            book.deals.push_back(
                {f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10], f[11]});
        } else if (kind == "pastentrust" && need(15)) {
            // The file puts the date right after the account, while Entrust has it after hedge, so
            // f[2] moves to the end. The members behind the date keep their defaults.
            book.pastEntrusts.push_back({f[1], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10],
                                         f[11], f[12], f[13], f[14], f[2]});
        } else if (kind == "pastdeal" && need(13)) {
            // The date moves from f[2] to the end here too, since it is the last member of Deal.
            book.pastDeals.push_back(
                {f[1], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10], f[11], f[12], f[2]});
        } else if (kind == "pasttransfer" && need(11)) {
            // Transfer has its date as the second member, in the same place as the file, so
            // nothing is moved.
            book.pastTransfers.push_back(
                {f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10]});
        } else if (kind == "hold" && need(14)) {
            book.holds.push_back(
                {f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10], f[11], f[12], f[13]});
        } else if (kind == "fund" && need(14)) {
            book.funds.push_back(
                {f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10], f[11], f[12], f[13]});
        } else if (kind == "flow" && need(8)) {
            book.flows.push_back({f[1], f[2], f[3], f[4], f[5], f[6], f[7]});
        } else if (kind == "arbit" && need(3)) {
            book.arbits.push_back({f[1], f[2]});
        } else {
            return false;
        }
        return true;
    });
    if (!read) {
        return std::nullopt;
    }
    return book;
}

// An empty table and no table differ: the first says that the query is known but has no matching
// records, the second that the function number is not handled here.
std::optional<PeerTable>
PeerTradeBook::Answer(int function, const std::string& fundAccount,
                      const std::map<std::string, std::string>& fields) const {
    const std::string contract = PeerField(fields, "contract_code");
    // A contract filter names a whole code, never a part of a longer one.
    const auto contractMatches = [&](const std::string& code) {
        return contract.empty() || code == contract;
    };
    switch (function) {
    case ServerFunction::QueryEntrusts:
    case ServerFunction::QueryHistoryEntrusts: {
        // One flag switches the source vector, the date filter, the date column and the prefix of
        // the position text together. They have to change together, as the day's records have no
        // date of their own.
        const bool past = function == ServerFunction::QueryHistoryEntrusts;
        const std::string first = PeerField(fields, "begin_date");
        const std::string last = PeerField(fields, "end_date");
        const std::string statuses = PeerField(fields, "en_entrust_status");
        PeerTable table{
            {"entrust_no",      "entrust_time",      "futu_exch_type",     "contract_code",
             "entrust_bs",      "futures_direction", "futu_entrust_price", "entrust_amount",
             "business_amount", "entrust_status",    "status_name",        "futures_account",
             "hedge_type",      "business_balance",  "amount_per_hand",    "hold_balance",
             "confirm_no",      "init_date",         "futu_entrust_prop",  "spring_price",
             "weave_type",      "cancel_amount",     "fund_account",       "position_str"},
            {}};
        for (const Entrust& e : past ? pastEntrusts : entrusts) {
            // The status filter is a text holding the wanted codes. A substring search suffices
            // because each code is a single character: "27" lets through both "2" and "7".
            if (e.fundAccount != fundAccount || !contractMatches(e.contract) ||
                (!statuses.empty() && statuses.find(e.status) == std::string::npos) ||
                (past && !InRange(e.date, first, last))) {
                continue;
            }
            // rfind with start 0 tests only the beginning of the code. Without a given value, "cu"
            // contracts on F3 count 5 units per lot and others 10.
            const std::string perHand = !e.perHand.empty() ? e.perHand
                                        : e.exchange == "F3" && e.contract.rfind("cu", 0) == 0
                                            ? "5"
                                            : "10";
            // At price 3500 with 2 filled lots of 10 units this gives "70000.000000", as
            // std::to_string writes six decimals. std::stod throws on text without a number, so an
            // order without a stored balance needs a numeric price.
            const std::string balance =
                !e.balance.empty()
                    ? e.balance
                    : std::to_string(std::stod(e.price) * ToInt(e.filled) * std::stod(perHand));
            // The 24 cells answer the 24 names above one for one; a new column must be added at
            // the same place in both lists. With the date as prefix, past orders sort by day first
            // and by number within the day.
            table.rows.push_back({e.entrustNo,
                                  e.time,
                                  e.exchange,
                                  e.contract,
                                  e.bs,
                                  e.kp,
                                  e.price,
                                  e.lots,
                                  e.filled,
                                  e.status,
                                  StatusName(e.status),
                                  e.futuresAccount,
                                  e.hedge,
                                  balance,
                                  perHand,
                                  "0",
                                  "CF" + e.entrustNo,
                                  past ? e.date : kTradingDate,
                                  e.property,
                                  e.trigger,
                                  e.weave,
                                  CancelledLots(e),
                                  e.fundAccount,
                                  PeerTable::Position(NumberIn(e.entrustNo), past ? e.date : "")});
        }
        // Filtering comes before paging, so the requested row count applies to matching rows only.
        return table.Page("position_str", fields);
    }
    case ServerFunction::QueryTrades:
    case ServerFunction::QueryHistoryTrades: {
        const bool past = function == ServerFunction::QueryHistoryTrades;
        const std::string first = PeerField(fields, "begin_date");
        const std::string last = PeerField(fields, "end_date");
        PeerTable table{{"futu_business_no", "entrust_no", "contract_code", "entrust_bs",
                         "futures_direction", "futu_business_price", "open_drop_price",
                         "business_amount", "business_time", "frozen_fare", "futu_exch_type",
                         "futures_account", "init_date", "futu_position_str", "position_str"},
                        {}};
        // These point into the book's vector, which stays unchanged during this const call.
        std::vector<const Deal*> picked;
        for (const Deal& d : past ? pastDeals : deals) {
            if (d.fundAccount == fundAccount && contractMatches(d.contract) &&
                (!past || InRange(d.date, first, last))) {
                picked.push_back(&d);
            }
        }
        // Past deals are not summed: their mode is fixed at 0. A mode outside 1 to 3 also lists
        // the deals singly.
        const int mode = past ? 0 : ToInt(PeerField(fields, "query_mode"));
        if (mode >= 1 && mode <= 3) {
            table.rows = DealTotals(picked, mode);
        } else {
            for (const Deal* d : picked) {
                const std::string position =
                    PeerTable::Position(NumberIn(d->dealNo), past ? d->date : "");
                table.rows.push_back({d->dealNo, d->entrustNo, d->contract, d->bs, d->kp, d->price,
                                      d->price, d->lots, d->time, d->fee, d->exchange, "",
                                      past ? d->date : kTradingDate, position, position});
            }
        }
        // Both columns hold the same text; the two queries differ only in the name by which the
        // client refers to it.
        return table.Page(past ? "position_str" : "futu_position_str", fields);
    }
    case ServerFunction::QueryHolds: {
        PeerTable table{{"contract_code", "entrust_bs", "today_open_amount", "enable_amount",
                         "real_amount", "futu_average_price", "hold_balance", "hold_profit",
                         "hold_profit_float", "futu_exch_type", "futures_account", "hedge_type",
                         "futu_position_str"},
                        {}};
        for (const Hold& h : holds) {
            if (h.fundAccount != fundAccount || !contractMatches(h.contract)) {
                continue;
            }
            // Positions have no number to sort by, so exchange, contract and side joined together
            // serve as the position text and the list pages in that alphabetical order.
            table.rows.push_back({h.contract, h.bs, h.todayOpen, h.enable, h.real, h.averagePrice,
                                  h.margin, h.profit, h.floatProfit, h.exchange, h.futuresAccount,
                                  h.hedge, h.exchange + h.contract + h.bs});
        }
        return table.Page("futu_position_str", fields);
    }
    case ServerFunction::QueryFund: {
        PeerTable table{{"pre_rights_balance", "rights_balance", "enable_balance", "fetch_balance",
                         "futu_impawn_balance", "bail_balance", "real_hold_balanceA", "frozen_fare",
                         "real_drop", "real_drop_float", "hold_profit", "hold_profit_float",
                         "exch_bail_balance"},
                        {}};
        for (const Fund& f : funds) {
            if (f.fundAccount == fundAccount) {
                // The frozen amount fills two neighbouring columns, real_hold_balanceA and
                // frozen_fare.
                table.rows.push_back({f.preRights, f.rights, f.enable, f.fetch, f.impawn, f.margin,
                                      f.frozen, f.frozen, f.drop, f.dropFloat, f.profit,
                                      f.profitFloat, f.exchangeMargin});
            }
        }
        return table;
    }
    case ServerFunction::QueryFundFlow: {
        PeerTable table{{"serial_no", "business_flag", "business_name", "occur_balance",
                         "post_balance", "remark", "position_str"},
                        {}};
        for (const Flow& f : flows) {
            if (f.fundAccount == fundAccount) {
                table.rows.push_back({f.serial, f.flag, f.name, f.occur, f.post, f.remark,
                                      PeerTable::Position(NumberIn(f.serial))});
            }
        }
        return table.Page("position_str", fields);
    }
    case ServerFunction::QueryHistoryTransfers: {
        PeerTable table{{"entrust_no", "init_date", "trans_name", "entrust_name", "occur_balance",
                         "bank_name", "cancel_info", "money_name", "entrust_time"},
                        {}};
        // This query names its lower bound start_date, unlike the begin_date of the order and deal
        // histories. Its rows have no position column and are returned unpaged.
        const std::string first = PeerField(fields, "start_date");
        const std::string last = PeerField(fields, "end_date");
        for (const Transfer& t : pastTransfers) {
            if (t.fundAccount == fundAccount && InRange(t.date, first, last)) {
                table.rows.push_back({t.serial, t.date, t.kind, t.status, t.amount, t.bank,
                                      t.remark, t.money, t.time});
            }
        }
        return table;
    }
    case ServerFunction::QueryBill:
        // The bill is two lines of text made from the request, one row each, without looking up
        // the account.
        return PeerTable{
            {"check_tab_data"},
            {{"交易结算单 " + fundAccount}, {"日期 " + PeerField(fields, "begin_date")}}};
    case ServerFunction::QueryArbitContracts: {
        const std::string exchange = PeerField(fields, "futu_exch_type");
        PeerTable table{{"arbicontract_id", "futu_exch_type"}, {}};
        for (const Arbit& a : arbits) {
            // These contracts belong to an exchange and not to an account, so fundAccount plays no
            // part in the choice.
            if (a.exchange == exchange) {
                table.rows.push_back({a.code, a.exchange});
            }
        }
        return table;
    }
    default:
        return std::nullopt;
    }
}
