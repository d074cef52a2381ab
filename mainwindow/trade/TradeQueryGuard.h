#pragma once

#include <cstdint>

class QWidget;

// The two guards of the trade queries: a held F5 key or a held Down key on a grid's
// last row cannot flood the trade link. Both count from LastTradeQueryTick.
class TradeQueryGuard {
public:
    explicit TradeQueryGuard(QWidget* parent = nullptr) : parent_(parent) {}

    // The F5 refresh with a sender: false, after the message, within 100 ms.
    bool AllowGuardedRefresh();
    // The next-page keys: false, after the message, within 250 ms; a pass stores the
    // moment.
    bool CheckQueryRate();
    // The end of a refresh that reached the trade link.
    void RefreshDone();

    std::uint32_t LastTradeQueryTick() const { return lastTradeQueryTick_; }

private:
    std::uint32_t Age() const;
    void ShowTooFast(const char* caption) const;

    QWidget* parent_;
    std::uint32_t lastTradeQueryTick_ = 0;
};
