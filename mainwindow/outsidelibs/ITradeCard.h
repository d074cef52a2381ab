#pragma once

class QString;

// The trade card as the quote and position grids' popups and the card library see it.
class ITradeCard {
public:
    virtual ~ITradeCard() = default;

    // The trade-card library is bound.
    virtual bool TradeCardBound() const = 0;
    // "添加到交易卡": a contract onto the card; nothing while the library is unbound.
    virtual void AddToTradeCard(const QString& code) = 0;
    // A card action with the card's text as the library passes it: 0 fills the order
    // entry, 1 sends the card's order, 2 closes the card's position.
    virtual void TradeCardAction(int action, const QString& card) = 0;
};
