#pragma once

#include "IPositionMenuHost.h"

class TfrmMain;

// The position grids' popup items as the window's libraries and the client's rights
// allow them.
class PositionMenu final : public IPositionMenuHost {
public:
    explicit PositionMenu(TfrmMain& window) : window_(window) {}

    bool ClientConditionLoaded() const override;
    bool ServerConditionBound() const override;
    bool ReverseButtonsEnabled() const override;
    bool TradeCardBound() const override;
    void AddToTradeCard(const QString& code) override;

private:
    TfrmMain& window_;
};
