#pragma once

#include <cstdint>

#include <QString>

#include "OrderInput.h"

struct FollowUpOrder;
class ITradeLink;

// What the follow-up orders need of the main window.
class IFollowUpHost {
public:
    virtual ~IFollowUpHost() = default;
    // A cleared record with the logged-in operator's head.
    virtual OrderInput InitOrderInput() const = 0;
    // The trade link as it stands, which follow-ups are sent to straight, without
    // confirmation; null while there is none.
    virtual ITradeLink* TradeLinkNow() = 0;
    virtual void AfterRequestHook(int functionNo) = 0;
    virtual void WriteLog(int kind, const QString& text) = 0;
    // A follow-up given up: the hint line keeps it until the user acts.
    virtual void ShowStandingHint(const QString& text) = 0;
    // The entrust list once more, position text "99999999", sent at once.
    virtual void QueryEntrustsNow() = 0;
    virtual bool WithdrawOnlyPrice() const = 0;
    // A kind-5 record's cancel is confirmed: the order panel takes the order back with
    // the lots that were still open.
    virtual void RefillOrderPanel(const FollowUpOrder& record, const QString& contractCode,
                                  long long openLots) = 0;
    virtual std::uint32_t TickCount() const = 0;
};
