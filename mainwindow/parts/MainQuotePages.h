#pragma once

#include <memory>

#include "IQuotePagesSettings.h"
#include "IQuotePagesWindow.h"
#include "IQuotePushLink.h"

class AccountSession;
class IMessageLines;
class IOutsideLibraries;
class IPanelOrderOptions;
class ITradeCard;
class QTabWidget;
class QuotePages;
class THqCache;
class TRCPriceGrid;
class TfrmMain;
class TradeLinkSupervisor;
struct MainWidgets;

// The main window's quote pages: built on the window's price tabs, the quote cache and
// the quote-grid object, owned here, and served as their host: the subscriptions go to
// the push link, a clicked row and a price link to the order entry, the pop-up menu's
// commands to the window.
class MainQuotePages final : public IQuotePushLink,
                             public IQuotePagesSettings,
                             public IQuotePagesWindow {
public:
    // The subscriptions go to the supervisor's push link; a price link goes to the outside
    // libraries' pages first, when `options` let price links reach the order panel;
    // "添加到交易卡" to the card.
    MainQuotePages(TfrmMain& window, const MainWidgets& widgets, IMessageLines& lines,
                   const AccountSession& session, TradeLinkSupervisor& links,
                   const IPanelOrderOptions& options, IOutsideLibraries& libraries,
                   ITradeCard& card);
    ~MainQuotePages() override;
    MainQuotePages(const MainQuotePages&) = delete;
    MainQuotePages& operator=(const MainQuotePages&) = delete;

    // Once; the pages reach the cache and the grid object until Drop.
    QuotePages& Create(QTabWidget& tabs, TRCPriceGrid& prices, THqCache& cache);
    // Null before Create and after Drop.
    QuotePages* Pages() const { return pages_.get(); }
    // At program end, before the cache goes.
    void Drop();

    // IQuotePushLink
    bool IsPushLinkUp() const override;
    void SubscribeQuoteCodes(const std::vector<std::string>& codes, int pushType) override;
    void UnsubscribeQuoteCodes(const std::vector<std::string>& codes, int pushType) override;
    void QueryQuoteSnapshots(const std::vector<std::string>& codes) override;
    void QueryArbitQuoteSnapshots(const std::vector<std::string>& ids) override;

    // IQuotePagesSettings
    QString AccountFolder() const override;
    bool EnableExchCode() const override;
    bool UsePriceLink() const override;
    bool English() const override;
    void AppLog(const QString& text) override;

    // IQuotePagesWindow
    void QuoteRowClicked(StringGrid& grid, int row, const QString& code) override;
    void PriceLinkFromQuote(const QuotePriceLink& link) override;
    void PriceLinkFromArbit(const ArbitPriceLink& link) override;
    void QuoteMenuCommand(const QString& itemName, int page) override;
    bool TradeCardBound() const override;
    ILevelPriceFrame* ShownLevelFrame() override;

private:
    TfrmMain& window_;
    const MainWidgets& widgets_;
    IMessageLines& lines_;
    const AccountSession& session_;
    TradeLinkSupervisor& links_;
    const IPanelOrderOptions& options_;
    IOutsideLibraries& libraries_;
    ITradeCard& card_;
    std::unique_ptr<QuotePages> pages_;
};
