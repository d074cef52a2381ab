#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include <QString>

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
    };
    enum class Reason { LinkDropped, NoAnswer };

    // The request under `handle` went out. False when the link has dropped
    // already: the order is not watched and its state is unknown at once.
    bool Sent(int handle, const QString& text, std::uint32_t nowTick);
    // The answer of `handle` arrived, whatever it says.
    void Answered(int handle);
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

private:
    // An answer may overtake the sender's note of its request; a few are kept.
    static constexpr std::size_t kEarlyAnswers = 64;

    mutable std::mutex ordersLock_; // guards orders_, early_ and linkDown_
    std::deque<Order> orders_;
    std::deque<int> early_;
    bool linkDown_ = false;
};
