/*
 * Throttles trade queries by comparing the tick clock with one stored moment, which both a passed
 * page query and a finished refresh move forward.
 */
#include "TradeQueryGuard.h"

#include "ClockService.h"
#include "MessageBoxService.h"
#include "uTranslation.h"

namespace {

constexpr std::uint32_t kRefreshGuardMs = 100;
constexpr std::uint32_t kNextPageGuardMs = 250;

} // namespace

std::uint32_t TradeQueryGuard::Age() const {
    // The unsigned difference survives the counter's wrap: a stored 4294967290 and a clock of 4
    // give 10 ms.
    return ClockService::current().tickCount() - lastTradeQueryTick_;
}

void TradeQueryGuard::ShowTooFast(const char* caption) const {
    MessageBoxService::current().show(
        parent_, TransText(QStringLiteral("您的查询频率太快了，请减慢按键速度！"), '0'),
        TransText(QString::fromUtf8(caption), '0'), MessageButtons::Ok, MessageIcon::Warning);
}

bool TradeQueryGuard::AllowGuardedRefresh() {
    // A pass stores nothing here; RefreshDone does once the refresh has run.
    if (Age() < kRefreshGuardMs) {
        ShowTooFast("操作信息");
        return false;
    }
    return true;
}

bool TradeQueryGuard::CheckQueryRate() {
    if (Age() >= kNextPageGuardMs) {
        lastTradeQueryTick_ = ClockService::current().tickCount();
        return true;
    }
    ShowTooFast("操作提示");
    return false;
}

void TradeQueryGuard::RefreshDone() {
    lastTradeQueryTick_ = ClockService::current().tickCount();
}
