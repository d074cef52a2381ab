#pragma once

class QString;

// What the position grids' popup items depend on, and where "添加到交易卡" puts a row's
// contract.
class IPositionMenuHost {
public:
    virtual ~IPositionMenuHost() = default;
    // The stop item shows with the client condition library; the server one hides it.
    virtual bool ClientConditionLoaded() const = 0;
    virtual bool ServerConditionBound() const = 0;
    // The client may reverse positions: the reverse items show.
    virtual bool ReverseButtonsEnabled() const = 0;
    virtual bool TradeCardBound() const = 0;
    virtual void AddToTradeCard(const QString& code) = 0;
};
