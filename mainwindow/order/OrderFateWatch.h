#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

#include <QString>

#include "OrderMatchKey.h"

// The orders handed to the trade link whose answer has not come. When the link
// drops, or an answer is overdue, nobody can say whether the order reached the
// exchange: the user must look at the order list. Nothing is ever sent again.
// Any thread: the sender, the kit's thread and the UI thread all report here.
class OrderFateWatch {
public:
    // Order answers come within a second or two; far longer means they are lost.
    static constexpr std::uint32_t kAnswerTimeoutMs = 10000;

    struct Order {
        int handle = 0;
        QString text;               // what was ordered, as the user would recognise it
        std::uint32_t sentTick = 0; // milliseconds of the clock service's tick count
        OrderMatchKey key;          // what its status push will name
    };
    enum class Reason { LinkDropped, NoAnswer };

    // The request under `handle` went out. False when the link has dropped
    // already: the order is not watched and its state is unknown at once. A push kept
    // from before `sendingTick`, when the request began to leave, is another order's.
    bool Sent(int handle, const QString& text, std::uint32_t nowTick, OrderMatchKey key = {},
              std::optional<std::uint32_t> sendingTick = std::nullopt);
    // The answer of `handle` arrived, whatever it says.
    void Answered(int handle, std::uint32_t nowTick = 0);
    // A status push of order `entrustNo`: the order reached the exchange, answer or
    // not. Its first push ends the watch of the oldest order sent with its key,
    // unless an order answered of late had that key: the push is that one's. A push
    // that ends no watch is kept a moment, as its order's note may come just after.
    // A cancel's push (`status` '3' to '6', 'D') names an order that stood before: it
    // ends no watch, however like the order sent on it (a reprice's new order) it is.
    // True when a watch ended.
    bool StatusPushed(std::int32_t entrustNo, const OrderMatchKey& key, std::uint32_t nowTick,
                      char status = '2');
    // The link dropped: every order still waiting, oldest first. None is watched after.
    std::vector<Order> TakeAll();
    // TakeAll, and every order sent until LinkUp is refused by Sent: a send that
    // raced the drop is not left waiting for an answer that cannot come.
    std::vector<Order> LinkDropped();
    void LinkUp();
    // The orders waiting at least the time-out, oldest first. The tick count may
    // wrap between the two ticks.
    std::vector<Order> TakeOverdue(std::uint32_t nowTick,
                                   std::uint32_t timeoutMs = kAnswerTimeoutMs);
    std::size_t Outstanding() const;

    // The hint line's and the application log's words for such an order.
    static QString UnknownText(const Order& order, Reason reason);
    // Their words for an order the link did not take.
    static QString NotSentText(const QString& order);

private:
    // An answer may overtake the sender's note of its request; a few are kept.
    static constexpr std::size_t kEarlyAnswers = 64;
    // Orders answered whose first push may be on its way, and the orders pushed already.
    static constexpr std::size_t kAnsweredKept = 64;
    static constexpr std::size_t kPushedKept = 1024;
    // The sender notes its order as soon as the link took it: a push older than this
    // belongs to an order of another program or day.
    static constexpr std::uint32_t kEarlyPushMs = 2000;
    static constexpr std::size_t kEarlyPushes = 64;
    struct Answer {
        OrderMatchKey key;
        std::uint32_t tick = 0;
    };

    mutable std::mutex ordersLock_; // guards every member below
    std::deque<Order> orders_;
    std::deque<int> early_;
    std::deque<Answer> answered_;
    std::deque<Answer> earlyPushes_; // first pushes no order was waiting for
    std::deque<std::int32_t> pushed_;
    bool linkDown_ = false;
};
