#pragma once

#include "IPositionMenuHost.h"

class AccountSession;
class ITradeCard;
class ITradePageLibraries;

// The position grids' popup items as the window's libraries and the client's rights
// allow them.
class PositionMenu final : public IPositionMenuHost {
public:
    PositionMenu(const AccountSession& session, const ITradePageLibraries& libraries,
                 ITradeCard& card)
        : session_(session), libraries_(libraries), card_(card) {}

    bool ClientConditionLoaded() const override;
    bool ServerConditionBound() const override;
    bool ReverseButtonsEnabled() const override;
    bool TradeCardBound() const override;
    void AddToTradeCard(const QString& code) override;

private:
    const AccountSession& session_;
    const ITradePageLibraries& libraries_;
    ITradeCard& card_;
};
