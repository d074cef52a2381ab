#include "OrderFateWatch.h"

#include <algorithm>

#include "uTranslation.h"

bool OrderFateWatch::Sent(int handle, const QString& text, std::uint32_t nowTick) {
    std::lock_guard guard(ordersLock_);
    if (linkDown_)
        return false;
    const auto early = std::find(early_.begin(), early_.end(), handle);
    if (early != early_.end()) {
        early_.erase(early);
        return true;
    }
    orders_.push_back({handle, text, nowTick});
    return true;
}

void OrderFateWatch::Answered(int handle) {
    std::lock_guard guard(ordersLock_);
    const auto order = std::find_if(orders_.begin(), orders_.end(),
                                    [&](const Order& o) { return o.handle == handle; });
    if (order != orders_.end()) {
        orders_.erase(order);
        return;
    }
    early_.push_back(handle);
    if (early_.size() > kEarlyAnswers)
        early_.pop_front();
}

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
