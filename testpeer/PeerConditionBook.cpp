/*
 * Keeps clients' conditional orders and turns them into ordinary order requests once the price
 * reaches the trigger. Answer places, cancels and lists them; Check marks those whose condition is
 * met and hands back order fields; the caller places the order and reports the outcome through
 * Placed, which returns the message for the client. The status text drives this: a condition can
 * be cancelled or triggered only while it is "已提交". The public methods here take conditionLock_,
 * so a cancel and a price check can't both claim one condition.
 */
#include "PeerConditionBook.h"

#include <charconv>
#include <cmath>

#include "GbkText.h"
#include "ServerFunctions.h"

namespace {

// A missing field and an empty one look the same to the checks that follow.
std::string FieldOf(const std::map<std::string, std::string>& fields, const char* name) {
    const auto found = fields.find(name);
    return found == fields.end() ? std::string() : found->second;
}

// Written as !(value > 0) rather than value <= 0 so that "nan", which from_chars accepts, is
// refused as well.
std::optional<double> Positive(const std::string& text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !(value > 0))
        return std::nullopt;
    return value;
}

PeerOrderBook::Reply Refusal(const char* errorNo, const char* errorInfo) {
    PeerOrderBook::Reply reply;
    reply.accepted = false;
    reply.errorNo = errorNo;
    reply.errorInfo = errorInfo;
    return reply;
}

PeerOrderBook::Reply RowsOf(std::vector<std::string> fields,
                            std::vector<std::vector<std::string>> rows) {
    PeerOrderBook::Reply reply;
    reply.fields = std::move(fields);
    reply.rows = std::move(rows);
    return reply;
}

// %g drops trailing zeros and keeps six significant digits: 3850.0 becomes "3850" and 3850.5 stays
// "3850.5".
std::string Text(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

} // namespace

// extra goes between status and contract and brings its own leading semicolon, as in
// "状态=已触发;委托号=12;合约=" plus the code. The joined text is converted from UTF-8 in one go, so extra
// must be UTF-8 too.
PeerConditionBook::Push PeerConditionBook::PushOf(const Condition& condition,
                                                  const std::string& extra) {
    return {condition.account, condition.sysNo,
            GbkText::fromUtf8("状态=" + condition.status + extra + ";合约=" + condition.code)};
}

std::optional<PeerOrderBook::Reply>
PeerConditionBook::Answer(int functionNo, const std::string& account,
                          const std::map<std::string, std::string>& fields,
                          std::vector<Push>& pushes) {
    std::lock_guard lock(conditionLock_);
    switch (functionNo) {
    case ServerFunction::PlaceCondition: {
        Condition condition;
        condition.account = account;
        condition.code = FieldOf(fields, "contract_code");
        condition.bs = FieldOf(fields, "entrust_bs");
        condition.kp = FieldOf(fields, "futures_direction");
        condition.type = FieldOf(fields, "condition_type");
        condition.price = FieldOf(fields, "futu_entrust_price");
        condition.amount = FieldOf(fields, "entrust_amount");
        const std::optional<double> trigger = Positive(FieldOf(fields, "trigger_price"));
        const std::optional<double> lots = Positive(condition.amount);
        if (condition.code.empty())
            return Refusal("-301", "合约代码不存在");
        if (!trigger || !Positive(condition.price))
            return Refusal("-310", "条件单价格错误");
        // Whole by value, not by spelling: "2" and "2.0" pass, "2.5" is refused. The client's text
        // is what gets stored and later sent with the order.
        if (!lots || std::floor(*lots) != *lots)
            return Refusal("-302", "委托数量错误");
        if ((condition.type != "1" && condition.type != "2") ||
            (condition.bs != "1" && condition.bs != "2"))
            return Refusal("-311", "条件单类型错误");
        condition.trigger = *trigger;
        // Numbered after the checks, so a refused condition uses up no number and leaves nothing
        // in the list.
        condition.sysNo = nextSysNo_++;
        conditions_.push_back(condition);
        pushes.push_back(PushOf(condition));
        return RowsOf({"condition_sys_no", "condition_status"},
                      {{std::to_string(condition.sysNo), condition.status}});
    }
    case ServerFunction::CancelCondition: {
        const std::string number = FieldOf(fields, "condition_sys_no");
        for (Condition& condition : conditions_) {
            // Numbers compare as text, so "07" doesn't find condition 7. Another account's
            // condition gets the same answer as one that doesn't exist.
            if (condition.account == account && std::to_string(condition.sysNo) == number) {
                if (condition.status != "已提交")
                    return Refusal("-312", "该条件单不能撤销");
                condition.status = "已撤销";
                pushes.push_back(PushOf(condition));
                return RowsOf({"condition_sys_no"}, {{number}});
            }
        }
        return Refusal("-313", "条件单不存在");
    }
    case ServerFunction::QueryConditions: {
        std::vector<std::vector<std::string>> rows;
        for (const Condition& c : conditions_)
            if (c.account == account)
                rows.push_back({std::to_string(c.sysNo), c.code, c.bs, c.kp, c.type,
                                Text(c.trigger), c.price, c.amount, c.status});
        return RowsOf({"condition_sys_no", "contract_code", "entrust_bs", "futures_direction",
                       "condition_type", "trigger_price", "futu_entrust_price", "entrust_amount",
                       "condition_status"},
                      std::move(rows));
    }
    default:
        return std::nullopt;
    }
}

// Call it again as prices change; it places nothing itself. lastPrice runs with conditionLock_
// held, so it must not wait for a thread that needs this book.
std::vector<PeerConditionBook::Triggered> PeerConditionBook::Check(
    const std::function<std::optional<double>(const std::string&)>& lastPrice) {
    std::vector<Triggered> triggered;
    std::lock_guard lock(conditionLock_);
    for (Condition& condition : conditions_) {
        if (condition.status != "已提交")
            continue;
        const std::optional<double> last = lastPrice(condition.code);
        // Without a price the condition stays as it is and is looked at again in the next check.
        if (!last)
            continue;
        // Type "2" waits for a fall and type "1" for a rise, and touching the trigger is enough.
        // With a trigger of 3500, a last price of 3499 fires type "2", 3501 fires type "1", and
        // 3500 fires both.
        const bool met =
            condition.type == "2" ? *last <= condition.trigger : *last >= condition.trigger;
        if (!met)
            continue;
        // Changed under the lock, before the caller places the order. Otherwise the next check
        // could hand out the same order twice, or a cancel could succeed on an order already on
        // its way.
        condition.status = "已触发";
        triggered.push_back({condition.sysNo,
                             condition.account,
                             {{"contract_code", condition.code},
                              {"entrust_bs", condition.bs},
                              {"futures_direction", condition.kp},
                              {"futu_entrust_price", condition.price},
                              {"entrust_amount", condition.amount},
                              {"hedge_type", "0"}}});
    }
    return triggered;
}

// Second half of Check: pass the sysNo it returned, with the entrust number on success or the
// reason on failure. An accepted order keeps the status "已触发".
PeerConditionBook::Push PeerConditionBook::Placed(int sysNo, bool accepted,
                                                  const std::string& entrustNoOrError) {
    std::lock_guard lock(conditionLock_);
    for (Condition& condition : conditions_) {
        if (condition.sysNo != sysNo)
            continue;
        if (!accepted) {
            // Check skips this status, so a failed order is not tried again.
            condition.status = "触发失败";
            return PushOf(condition, ";原因=" + entrustNoOrError);
        }
        return PushOf(condition, ";委托号=" + entrustNoOrError);
    }
    // An unknown number gives an empty Push rather than an error.
    return {};
}

// Returns copies, so the caller can read them after the lock is released while the book goes on
// changing.
std::vector<PeerConditionBook::Condition>
PeerConditionBook::Conditions(const std::string& account) const {
    std::lock_guard lock(conditionLock_);
    std::vector<Condition> result;
    for (const Condition& condition : conditions_)
        if (condition.account == account)
            result.push_back(condition);
    return result;
}
