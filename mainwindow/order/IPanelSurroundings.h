#pragma once

#include <QString>

// What lies around the order panel in its window: the message line, the mini order
// window, the trade pages and the general entrust plug-in.
class IPanelSurroundings {
public:
    virtual ~IPanelSurroundings() = default;

    // Message line: kind 0 error (red), 1 success.
    virtual void ShowReturnMessage(int kind, const QString& text) = 0;
    // The mini order window exists and its market-order button is disabled.
    virtual bool MiniMarketOrderBusy() const = 0;
    // Trade pages: the order page is "tsEntrust".
    virtual int TradePageIndex() const = 0;
    virtual bool OrderPageShowing() const = 0;
    virtual void ShowOrderPage() = 0;
    // The general entrust plug-in is loaded; quote texts go to it with -2004.
    virtual bool GeneralEntrustLoaded() const = 0;
    virtual void SendQuoteTextToPlugin(const QString& text) = 0;
    // The menu item "通用委托" is ticked: the cancel button clears the plug-in's entry
    // (host command -2002 to the first loaded plug-in) instead of this panel.
    virtual bool GeneralEntrustMode() const = 0;
    virtual void ClearPluginEntry() = 0;
};
