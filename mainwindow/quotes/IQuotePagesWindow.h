#pragma once

#include <QString>

class ILevelPriceFrame;
class StringGrid;
struct ArbitPriceLink;
struct QuotePriceLink;

// What the quote grids' clicks and pop-up menu ask of the main window.
class IQuotePagesWindow {
public:
    virtual ~IQuotePagesWindow() = default;

    // A click (or right click) on a data row: the five-level frame, the agent window
    // and the order entry's look follow the row.
    virtual void QuoteRowClicked(StringGrid& grid, int row, const QString& code) = 0;
    // The price link of a double click; the main window routes it to a condition or
    // batch library, an entrust plug-in or the built-in panel (QuotePages::PanelFill).
    virtual void PriceLinkFromQuote(const QuotePriceLink& link) = 0;
    virtual void PriceLinkFromArbit(const ArbitPriceLink& link) = 0;
    // A command of the quote grids' pop-up menu that the window carries out
    // ("行情设置" opens the own-list dialog of the page's kind).
    virtual void QuoteMenuCommand(const QString& itemName, int page) = 0;
    // The trade-card library is bound: "添加到交易卡" shows.
    virtual bool TradeCardBound() const { return false; }
    // The five-level frame while it is shown (width above 0), else null.
    virtual ILevelPriceFrame* ShownLevelFrame() { return nullptr; }
};
