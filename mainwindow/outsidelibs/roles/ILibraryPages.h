#pragma once

class QString;
class QWidget;

// The pages and panels of the main window where the outside libraries show their forms.
class ILibraryPages {
public:
    virtual ~ILibraryPages() = default;

    // The panel a module library shows its window in: "pnlBatchOrder" (page "批量下单"),
    // "pnlautocode" (under the contract box), "pnlRealPL" (with "pnlPL" around it),
    // "pnlTradeCard" (quote page "交易卡"); created on first use.
    virtual QWidget* LibraryPanel(const QString& name) = 0;
    virtual void SetQuotePageVisible(const QString& page, bool visible) = 0;

    // The panel `panel` inside the trade page `page` (created on first use), where a
    // library shows its form.
    virtual QWidget* TradePagePanel(const QString& page, const QString& panel) = 0;
    virtual void SetTradePageVisible(const QString& page, bool visible) = 0;
    // Makes the page current; the page-change handler runs.
    virtual void ShowTradePage(const QString& page) = 0;
    // -2002 of the module libraries, as the entrust plug-ins have it: the trade page
    // refreshed.
    virtual void RefreshTradePage() = 0;
};
