#pragma once

class QString;
struct THqData;

// The bound outside libraries as the window and its parts tell them what happened.
// Each notice goes only to the libraries that are bound and want it.
class IOutsideLibraries {
public:
    virtual ~IOutsideLibraries() = default;

    // A quote the quote worker handled, for the profit-and-loss and trade card libraries.
    virtual void ForwardQuote(const THqData& record) = 0;
    // An order return was processed: the profit-and-loss library computes again.
    virtual void ReturnProcessed() = 0;
    // The margin settings arrived: the profit-and-loss library's notices 5 and 1.
    virtual void MarginsArrived() = 0;
    // The entrust parameters changed (condition codes 1 and 7, batch -2003), a shortcut
    // list changed (batch -2025, condition codes 12 and 13), the trading password
    // changed (server condition 17).
    virtual void SettingsChanged() = 0;
    virtual void ShortcutsChanged(bool quickModes) = 0;
    virtual void PasswordChanged() = 0;
    virtual void LinkStateChanged(bool tradeLink, bool up) = 0;
    virtual void StayOnTopChanged(bool onTop) = 0;
    // A quote text of the price link for a condition or batch page that shows; false
    // when no such library takes it.
    virtual bool QuoteText(const QString& text) = 0;
    // "止损/盈": the current position row to the bound condition-order library.
    virtual void StopHoldClick() = 0;
};
