/*
 * Holds the orders whose outcome is still open until an answer or a first status push closes them.
 * Sent queues an order; Answered removes it by handle, StatusPushed by match key. Since either
 * report may arrive before Sent does, it is parked in early_ or earlyPushes_, and Sent looks there
 * before it queues. What is still queued leaves through TakeAll, LinkDropped or TakeOverdue. One
 * mutex is held for the whole of each call, so no report can slip in between a search and the
 * queuing that follows it.
 */
#include "OrderFateWatch.h"

#include <algorithm>
#include <string_view>

#include "uTranslation.h"

bool OrderFateWatch::Sent(int handle, const QString& text, std::uint32_t nowTick, OrderMatchKey key,
                          std::optional<std::uint32_t> sendingTick) {
    std::lock_guard guard(ordersLock_);
    if (linkDown_)
        return false;
    // The answer, the first push or both may overtake this note of the request.
    const auto early = std::find(early_.begin(), early_.end(), handle);
    const bool answered = early != early_.end();
    if (answered)
        early_.erase(early);
    // Unsigned subtraction stays right when the tick count wraps: a push at tick 4294967290 seen
    // at tick 10 is 16 ms old.
    while (!earlyPushes_.empty() &&
           static_cast<std::uint32_t>(nowTick - earlyPushes_.front().tick) >= kEarlyPushMs)
        earlyPushes_.pop_front();
    const auto pushed =
        std::find_if(earlyPushes_.begin(), earlyPushes_.end(), [&](const Answer& p) {
            // Ages are compared, not ticks, because of the same wrap. With now 1000 and
            // sendingTick 900, a push at 950 is 50 old and fits; one at 850 is 150 old, more than
            // 100, and is passed over.
            return p.key.Matches(key) &&
                   (!sendingTick || static_cast<std::uint32_t>(nowTick - p.tick) <=
                                        static_cast<std::uint32_t>(nowTick - *sendingTick));
        });
    if (pushed != earlyPushes_.end()) {
        earlyPushes_.erase(pushed);
        // The push has settled this order already, so it is not queued; true still tells the
        // caller that the link was up.
        return true;
    }
    if (answered) {
        // Its push is still to come and must end no other order's watch.
        if (!key.contract.empty()) {
            answered_.push_back({std::move(key), nowTick});
            if (answered_.size() > kAnsweredKept)
                answered_.pop_front();
        }
        return true;
    }
    orders_.push_back({handle, text, nowTick, std::move(key)});
    return true;
}

void OrderFateWatch::Answered(int handle, std::uint32_t nowTick) {
    std::lock_guard guard(ordersLock_);
    const auto order = std::find_if(orders_.begin(), orders_.end(),
                                    [&](const Order& o) { return o.handle == handle; });
    if (order != orders_.end()) {
        if (!order->key.contract.empty()) {
            answered_.push_back({std::move(order->key), nowTick});
            if (answered_.size() > kAnsweredKept)
                answered_.pop_front();
        }
        orders_.erase(order);
        return;
    }
    // An answer also lands here when a push has ended the watch before it; the size limit keeps
    // such leftovers from growing.
    early_.push_back(handle);
    if (early_.size() > kEarlyAnswers)
        early_.pop_front();
}

bool OrderFateWatch::StatusPushed(std::int32_t entrustNo, const OrderMatchKey& key,
                                  std::uint32_t nowTick, char status) {
    std::lock_guard guard(ordersLock_);
    // Later pushes of an order name nothing new.
    if (key.contract.empty() ||
        std::find(pushed_.begin(), pushed_.end(), entrustNo) != pushed_.end())
        return false;
    pushed_.push_back(entrustNo);
    if (pushed_.size() > kPushedKept)
        pushed_.pop_front();
    // The number is in pushed_ by now, so a later push of this order does not get past the check
    // above either.
    if (std::string_view("3456D").find(status) != std::string_view::npos)
        return false;
    // A first push comes within moments of its answer: an older answer's push was lost.
    while (!answered_.empty() &&
           static_cast<std::uint32_t>(nowTick - answered_.front().tick) >= kAnswerTimeoutMs)
        answered_.pop_front();
    const auto answered = std::find_if(answered_.begin(), answered_.end(),
                                       [&](const Answer& a) { return a.key.Matches(key); });
    if (answered != answered_.end()) {
        answered_.erase(answered);
        return false;
    }
    // Orders stand in the order of their Sent calls, so the first match is the oldest.
    const auto order = std::find_if(orders_.begin(), orders_.end(),
                                    [&](const Order& o) { return o.key.Matches(key); });
    if (order == orders_.end()) {
        // The push may overtake the sender's note of its request.
        earlyPushes_.push_back({key, nowTick});
        if (earlyPushes_.size() > kEarlyPushes)
            earlyPushes_.pop_front();
        return false;
    }
    orders_.erase(order);
    return true;
}

// linkDown_ is left alone here, so Sent goes on queuing orders afterwards.
std::vector<OrderFateWatch::Order> OrderFateWatch::TakeAll() {
    std::lock_guard guard(ordersLock_);
    std::vector<Order> taken(orders_.begin(), orders_.end());
    orders_.clear();
    // A new link numbers its requests afresh.
    early_.clear();
    return taken;
}

std::vector<OrderFateWatch::Order> OrderFateWatch::LinkDropped() {
    // One hold of the lock: a send between the taking and the mark would be lost.
    std::lock_guard guard(ordersLock_);
    linkDown_ = true;
    std::vector<Order> taken(orders_.begin(), orders_.end());
    orders_.clear();
    early_.clear();
    return taken;
}

void OrderFateWatch::LinkUp() {
    std::lock_guard guard(ordersLock_);
    linkDown_ = false;
}

std::vector<OrderFateWatch::Order> OrderFateWatch::TakeOverdue(std::uint32_t nowTick,
                                                               std::uint32_t timeoutMs) {
    std::lock_guard guard(ordersLock_);
    std::vector<Order> taken;
    // The queue is in sending order, so the loop can stop at the first order still within its
    // time.
    while (!orders_.empty() &&
           static_cast<std::uint32_t>(nowTick - orders_.front().sentTick) >= timeoutMs) {
        taken.push_back(std::move(orders_.front()));
        orders_.pop_front();
    }
    return taken;
}

std::size_t OrderFateWatch::Outstanding() const {
    std::lock_guard guard(ordersLock_);
    return orders_.size();
}

QString OrderFateWatch::UnknownText(const Order& order, Reason reason) {
    const QString why = reason == Reason::LinkDropped ? QStringLiteral("交易服务器连接中断")
                                                      : QStringLiteral("交易服务器未应答");
    return TransText(QStringLiteral("委托状态未知(%1)：%2，请查询委托列表核实，系统不会重发！"),
                     '0')
        .arg(TransText(why, '0'), order.text);
}

QString OrderFateWatch::NotSentText(const QString& order) {
    return TransText(QStringLiteral("委托未发出(%1)：%2，系统不会重发！"), '0')
        .arg(TransText(QStringLiteral("交易服务器连接中断"), '0'), order);
}
