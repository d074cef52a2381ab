#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QString>
#include <QStringList>

#include "IQuotePagesSettings.h"
#include "IQuotePagesWindow.h"
#include "IQuotePushLink.h"
#include "PushRecords.h"

class AccountSession;
class EntrustPlugins;
class GridStyles;
class IPriceGrid;
class IQuoteCache;
class IMessageLines;
class IOutsideLibraries;
class IPanelOrderOptions;
class ITradeCard;
class QTabWidget;
class QuotePages;
class MainWindowTimers;
class MiniWindows;
class StringGrid;
class IWindowCommands;
class TradeLinkSupervisor;
struct MainWidgets;

// The main window's quote pages: built on the window's price tabs, the quote cache and
// the quote-grid object, owned here, and served as their host: the subscriptions go to
// the push link, a clicked row and a price link to the order entry, the pop-up menu's
// commands to the window. The quotes the quote worker hands over reach the pages, the
// order panels and the five-level frame through it.
class MainQuotePages final : public IQuotePushLink,
                             public IQuotePagesSettings,
                             public IQuotePagesWindow {
public:
    // The subscriptions go to the supervisor's push link; a price link goes to the outside
    // libraries' pages first, when `options` let price links reach the order panel;
    // "添加到交易卡" to the card.
    MainQuotePages(IWindowCommands& commands, const MainWidgets& widgets, IMessageLines& lines,
                   const AccountSession& session, TradeLinkSupervisor& links,
                   const IPanelOrderOptions& options, IOutsideLibraries& libraries,
                   ITradeCard& card, MainWindowTimers& timers, EntrustPlugins& plugins,
                   MiniWindows& minis);
    ~MainQuotePages() override;
    MainQuotePages(const MainQuotePages&) = delete;
    MainQuotePages& operator=(const MainQuotePages&) = delete;

    // Once, on the price tabs: the pages are built when the quote cache and the quote-grid
    // object are the program's own, and reach them until Drop. The cache, with or without
    // the pages, keeps the quotes that arrive.
    void Create(IQuoteCache* cache, IPriceGrid* prices);
    // The grid styles, built after the pages: "外观自定义" of the quote grids' menu.
    void AttachGridStyles(GridStyles& styles) { styles_ = &styles; }
    // Null before Create and after Drop.
    QuotePages* Pages() const { return pages_.get(); }
    // At program end, before the cache goes.
    void Drop();

    // A quote of the quote worker: into the pages (or the cache without them), the order
    // panels and the five-level frame on screen.
    void QuoteArrived(const THqData& record);
    // A combination quote, its spread improved by the cache, for the frame on screen.
    TArbitHqData ArbitQuoteArrived(const TArbitHqData& record);

    // The subscriptions; each does nothing without the pages.
    void LoadOwnQuoteList(int kind);
    void LoadExchangePages();
    void SubscribeVisibleQuotes();
    // Kind 1 contracts, 2 combinations.
    void SubscribeQuotes(const QString& code, int kind);
    void SubscribeQuoteList(const QStringList& codes, int kind);
    // The visible rows subscribed anew after the push link came back.
    void ResubscribeVisibleQuotes();
    // Every quote push of the link cancelled, at program end.
    void UnsubscribeAllQuotes();
    // The flash settings of MyTrade.ini for the pages and the flash timer.
    void ApplyQuoteSettings();
    void SelectQuoteRow(const QString& code);
    // The quote grid of the active page (pages 1 to 4 their exchange's, any other page the
    // own list), where the quick fill looks up the contract's row.
    const StringGrid* QuickFillGrid() const;

    // "行情盘口": the level panel kLevelPanelWidth wide or folded; on the contract pages the
    // frame takes the current row again.
    void chkShowLevelPriceClick();
    static constexpr int kLevelPanelWidth = 175;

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
    // The five-level frame is on screen and has room.
    bool LevelFrameShowing() const;

    IWindowCommands& commands_;
    const MainWidgets& widgets_;
    IMessageLines& lines_;
    const AccountSession& session_;
    TradeLinkSupervisor& links_;
    const IPanelOrderOptions& options_;
    IOutsideLibraries& libraries_;
    ITradeCard& card_;
    MainWindowTimers& timers_;
    EntrustPlugins& plugins_;
    MiniWindows& minis_;
    GridStyles* styles_ = nullptr;
    IQuoteCache* cache_ = nullptr;
    std::unique_ptr<QuotePages> pages_;
};
