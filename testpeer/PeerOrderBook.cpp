#include "PeerOrderBook.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

using Reply = PeerOrderBook::Reply;

Reply Refusal(const std::string& errorNo, const std::string& errorInfo) {
    Reply reply;
    reply.accepted = false;
    reply.errorNo = errorNo;
    reply.errorInfo = errorInfo;
    return reply;
}

Reply Rows(std::vector<std::string> fields, std::vector<std::vector<std::string>> rows) {
    Reply reply;
    reply.fields = std::move(fields);
    reply.rows = std::move(rows);
    return reply;
}

std::optional<double> Number(const std::string& text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::string Text(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", value);
    return buffer;
}

std::string FieldOf(const std::map<std::string, std::string>& fields, const char* name) {
    const auto found = fields.find(name);
    return found == fields.end() ? std::string() : found->second;
}

} // namespace

PeerOrderBook::PeerOrderBook(const std::vector<PeerContract>& contracts) : contracts_(contracts) {}

const PeerContract* PeerOrderBook::FindContract(const std::string& code) const {
    for (const PeerContract& contract : contracts_) {
        if (contract.code == code) {
            return &contract;
        }
    }
    return nullptr;
}

void PeerOrderBook::SetPosition(const std::string& fundAccount, const std::string& code,
                                Position position) {
    std::lock_guard lock(bookLock_);
    positions_[{fundAccount, code}] = position;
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

std::optional<Reply> PeerOrderBook::Answer(int functionNo, const std::string& fundAccount,
                                           const std::map<std::string, std::string>& fields) {
    switch (functionNo) {
    case 1002:
        return CheckContract(fundAccount, FieldOf(fields, "contract_code"));
    case 1003: {
        const PeerContract* contract = FindContract(FieldOf(fields, "contract_code"));
        if (!contract) {
            return Refusal("-301", "合约代码不存在");
        }
        return Rows({"enable_amount", "max_entrust_amount"}, {{"20", contract->volumeLimit}});
    }
    case 1004:
        return PlaceEntrust(fundAccount, fields);
    case 1005:
        return Withdraw(fundAccount, FieldOf(fields, "entrust_no"));
    case 1055: {
        if (!FindContract(FieldOf(fields, "contract_code")) ||
            !FindContract(FieldOf(fields, "second_code"))) {
            return Refusal("-301", "合约代码不存在");
        }
        std::lock_guard lock(bookLock_);
        return Rows({"entrust_no"}, {{std::to_string(nextEntrustNo_++)}});
    }
    case 1059: {
        std::lock_guard lock(bookLock_);
        for (Entrust& entrust : entrusts_) {
            if (entrust.fundAccount == fundAccount && entrust.status == '2') {
                entrust.status = '6';
            }
        }
        return Rows({"error_no"}, {{"0"}});
    }
    default:
        return std::nullopt;
    }
}

Reply PeerOrderBook::CheckContract(const std::string& account, const std::string& code) {
    const PeerContract* contract = FindContract(code);
    if (!contract) {
        return Refusal("-301", "合约代码不存在");
    }
    std::lock_guard lock(bookLock_);
    const Position position = positions_[{account, code}];
    const double upper = Number(contract->upperLimit).value_or(0);
    const double lower = Number(contract->lowerLimit).value_or(0);
    const double step = Number(contract->priceStep).value_or(1);
    const double last = std::round((upper + lower) / 2 / step) * step;
    const double money = StartMoney - frozenMoney_[account];
    return Rows({"futu_exch_type", "contract_code", "futu_price_step", "uplimited_price",
                 "downlimited_price", "sale_low_price", "sale_low_amount", "buy_high_price",
                 "buy_high_amount", "futu_last_price", "futu_open_price", "pre_square_price",
                 "enable_balance", "buy_amount", "sale_amount", "real_buy_amount",
                 "real_sale_amount"},
                {{contract->exchange, contract->code, contract->priceStep, contract->upperLimit,
                  contract->lowerLimit, Text(last + step), "5", Text(last - step), "7", Text(last),
                  Text(last), Text(last), Text(money), std::to_string(position.longLots),
                  std::to_string(position.shortLots), std::to_string(position.longToday),
                  std::to_string(position.shortToday)}});
}

Reply PeerOrderBook::PlaceEntrust(const std::string& account,
                                  const std::map<std::string, std::string>& f) {
    const PeerContract* contract = FindContract(FieldOf(f, "contract_code"));
    if (!contract) {
        return Refusal("-301", "合约代码不存在");
    }
    const std::optional<double> price = Number(FieldOf(f, "futu_entrust_price"));
    const std::optional<double> lots = Number(FieldOf(f, "entrust_amount"));
    if (!price || !lots || *lots < 1 || std::floor(*lots) != *lots) {
        return Refusal("-302", "委托数量错误");
    }
    const double upper = Number(contract->upperLimit).value_or(0);
    const double lower = Number(contract->lowerLimit).value_or(0);
    if (*price < lower || *price > upper) {
        return Refusal("-303", "委托价格超出涨跌停板");
    }
    const std::string bs = FieldOf(f, "entrust_bs");
    const std::string kp = FieldOf(f, "futures_direction");
    const double hand = Number(contract->lotsPerHand).value_or(1);
    const double ratio = Number(contract->openMarginRatio).value_or(0.1);
    std::lock_guard lock(bookLock_);
    if (kp == "1") {
        const double margin = *price * hand * *lots * ratio;
        if (margin > StartMoney - frozenMoney_[account]) {
            return Refusal("-304", "可用资金不足");
        }
        frozenMoney_[account] += margin;
    } else {
        // A sell closes long positions, a buy short ones; "4" only today's.
        const Position& position = positions_[{account, contract->code}];
        const bool sell = bs == "2";
        const long long held = kp == "4" ? (sell ? position.longToday : position.shortToday)
                                         : (sell ? position.longLots : position.shortLots);
        if (*lots > static_cast<double>(held)) {
            return Refusal("-305", "可平仓位不足");
        }
    }
    Entrust entrust;
    entrust.entrustNo = nextEntrustNo_++;
    entrust.fundAccount = account;
    entrust.code = contract->code;
    entrust.bs = bs;
    entrust.kp = kp;
    entrust.price = *price;
    entrust.lots = static_cast<long long>(*lots);
    entrusts_.push_back(entrust);
    return Rows({"entrust_no"}, {{std::to_string(entrust.entrustNo)}});
}

Reply PeerOrderBook::Withdraw(const std::string& account, const std::string& entrustNo) {
    std::lock_guard lock(bookLock_);
    for (Entrust& entrust : entrusts_) {
        if (entrust.fundAccount == account && std::to_string(entrust.entrustNo) == entrustNo) {
            if (entrust.status != '2') {
                return Refusal("-306", "该委托不能撤单");
            }
            entrust.status = '6';
            return Rows({"entrust_no"}, {{entrustNo}});
        }
    }
    return Refusal("-307", "委托不存在");
}
