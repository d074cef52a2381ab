#pragma once

#include "IPositionMenuHost.h"

class ITradeCard;
class ITradePageLibraries;
class TfrmMain;

// The position grids' popup items as the window's libraries and the client's rights
// allow them.
class PositionMenu final : public IPositionMenuHost {
public:
    PositionMenu(TfrmMain& window, const ITradePageLibraries& libraries, ITradeCard& card)
        : window_(window), libraries_(libraries), card_(card) {}

    bool ClientConditionLoaded() const override;
    bool ServerConditionBound() const override;
    bool ReverseButtonsEnabled() const override;
    bool TradeCardBound() const override;
    void AddToTradeCard(const QString& code) override;

private:
    TfrmMain& window_;
    const ITradePageLibraries& libraries_;
    ITradeCard& card_;
};
