#pragma once

#include <array>
#include <atomic>
#include <memory>

#include <QPointer>
#include <QStringList>
#include <QTabWidget>

#include "BusinessPage.h"
#include "EntrustPage.h"
#include "FundPanel.h"
#include "HoldPage.h"
#include "IAccountAnswerHost.h"
#include "IAccountQueryHost.h"
#include "IBillPageOwner.h"
#include "IHistoryGrids.h"
#include "ILockHoldGrid.h"
#include "IMessageLines.h"
#include "IParkedOrderRoad.h"
#include "IPositionMenuHost.h"
#include "IQueryGridAnswerHost.h"
#include "IRefreshHost.h"
#include "IRefreshThread.h"
#include "ITradeGridHost.h"
#include "ITradeGridOrders.h"
#include "ITradePageGrids.h"
#include "ITradePageLibraries.h"
#include "ITradePagesWindow.h"
#include "ITradeQueryLink.h"
#include "ITransferPageOwner.h"
#include "PreEntrustPage.h"
#include "QueryEntrustPage.h"
#include "StatusColors.h"
#include "StringGrid.h"
#include "TRCCommnGrid.h"
#include "TradeGridInteraction.h"
#include "TradeGridPainting.h"
#include "TradeQueryGuard.h"

class QAction;
class QMenu;
class QLabel;
class TradeIniFile;
class TradeSettings;
struct ArbitOrderInput;
struct OrderInput;
struct QueryInput;

// What the trade pages need of the main window and its parts; a service left empty asks
// or does nothing.
struct TradeQueryPagesServices {
    // Where the queries go; none: the link is down and nothing is sent.
    ITradeQueryLink* queryLink = nullptr;
    // The window's message lines and log; none: nothing is shown or logged.
    IMessageLines* lines = nullptr;
    // The window around the pages: the order panel, the style dialog, the fund alarms and
    // the agent entrust window; none: nothing is laid out or refreshed there.
    ITradePagesWindow* window = nullptr;
    // The order work behind the entrust and position grids; none: nothing happens.
    ITradeGridOrders* gridOrders = nullptr;
    // The lock-position dialog; none: it never shows.
    ILockHoldGrid* lockHold = nullptr;
    // Page 7, the bank-transfer page; none: F9 lacks the right, the page no refresh.
    ITransferPageOwner* transferPage = nullptr;
    // Page 8, the settlement bill; none: the bill's answers go nowhere.
    IBillPageOwner* billPage = nullptr;
    // Where the parked orders go; none: nowhere (a send fails, no dialog, no plug-in).
    IParkedOrderRoad* parkedOrders = nullptr;
    // The outside libraries; none: none is bound.
    ITradePageLibraries* libraries = nullptr;
    // What the position grids' popup items depend on; none: only the items that need
    // nothing of it show.
    IPositionMenuHost* positionMenu = nullptr;
    // The history window; none: it never shows.
    IHistoryGrids* history = nullptr;
    // The account's queries: function 1533 for the exchange 1 to 4, -1 reloads the
    // own-list dialog's codes; none: nothing is asked.
    IAccountQueryHost* accountQueries = nullptr;
    // The account's MyTrade.ini for the pages' saved check boxes; none: nothing saved.
    const TradeIniFile* tradeIni = nullptr;
};

// The trade query pages of the main window (`pgcTrade`): the tab bar, the refresh, keys
// and popup menu the pages share, and the grids they ask for (ITradePageGrids). Each page
// is a class of its own (trade/pages), the money flow and the transfer list a grid page;
// the transfer controls, the bill and the condition and batch-order pages are filled by
// their own owners, so that every page keeps its index. The main window owns one and
// forwards what the pages need of it through Services; a service left empty asks or
// does nothing.
class TradeQueryPages : public QTabWidget,
                        public ITradeGridHost,
                        public IQueryGridAnswerHost,
                        public IAccountAnswerHost,
                        public IRefreshHost,
                        public ITradeGridRequests,
                        public ITradeGridView,
                        public ITradePageGrids {
    Q_OBJECT
public:
    using ParkedOrderRow = ::ParkedOrderRow;
    using Services = TradeQueryPagesServices;

    enum Page {
        PageEntrust = 0,
        PageQueryEntrust = 1,
        PageQueryBusiness = 2,
        PageQueryFund = 3,
        PageQueryHold = 4,
        PagePreEntrust = 5,
        PageQueryCurrent = 6,
        PageBankReq = 7,
        PageQueryBill = 8,
        PageCondition = 9,
        PageBatch = 10,
        PageServerCondition = 11,
        PageLoseGet = 12,
    };

    // The automatic refresh counts this many ticks of the 1000 ms refresh timer.
    static constexpr int kRefreshTicks = 15;

    explicit TradeQueryPages(Services services, QWidget* parent = nullptr);
    ~TradeQueryPages() override;

    TRCCommnGrid& CommGrid() { return commGrid_; }
    // The page shown, as the UI thread last published it: the receiving threads route
    // pushes by it and must not read the tab widget itself. Any thread.
    int ShownPage() const { return shownPage_.load(std::memory_order_relaxed); }
    TradeQueryGuard& Guard() { return guard_; }
    StatusColors& Colors() { return statusColors_; }
    void SetAccountFolder(const QString& folder);
    void SetContractList(const QStringList& lines) { contracts_ = lines; }
    // Where the funds panel sits: 0 its own page, 1 below the positions, 2 above them.
    void ApplyFundHoldLayout(int fundHold);
    // Client.ini [Param] CommFiled, flags 1 to 4: the fund grid's optional labels.
    void SetCommFiledFlags(const std::array<bool, 4>& flags);
    const TRCCommnGrid::CommFiledFlags& CommFiled() const { return commFiled_; }
    // The check boxes, panel heights and colours saved in MyTrade.ini.
    void ApplySettings(const TradeSettings& settings);
    void SetInvertedRiskRatio(bool on) { invertedRiskRatio_ = on; }
    // MyTrade.ini [HoldProfitLose] Profit and Lose.
    void SetProfitLossColors(int profit, int lose);

    // The refresh dispatcher and the refresh command (a sender: the F5 guard).
    void RefreshCurrentPage();
    void mnuFlashClick(bool fromShortcut);
    // "F5刷新": unguarded, only while the trade link is up; mniNRefreshClick without
    // the link check.
    void btnRefreshClick();
    void mniNRefreshClick();
    // One tick of the refresh timer; every kRefreshTicks-th refreshes.
    void tmrRefreshTimer();
    // The threads that query the positions and funds, and the orders, again when a return
    // asks for it; either may be missing. They run on the pages until stopped.
    void SetRefreshThreads(std::unique_ptr<IRefreshThread> positions,
                           std::unique_ptr<IRefreshThread> entrusts);
    void TriggerPositionRefresh();
    void TriggerEntrustRefresh();
    // At program end, before the pages go.
    void StopRefreshThreads();
    int RefreshTimerCount() const { return refreshTimerCount_; }
    // The page shortcuts by the item's Tag (0 F3 ... 6 F9, 7 the bill page, 8 Esc). The
    // order, deal and position pages hand the keys to their grid.
    void mnuEntrustClick(int tag);
    // The hidden shortcut items for the main window's popup menu pmMain: mnuFlash (F5)
    // and the page items; the window adds them to the menu and its shortcut dispatcher.
    QList<QAction*> ShortcutActions() const { return shortcutActions_; }

    // The trade grids' popup menu. Its refresh and export items work here; the window
    // connects the others (cancel, modify price, cancel all, lock, stop, quick close,
    // reverse, trade card, parked-order modify, appearance) to its commands. The items
    // that only belong to one grid show while that grid has the focus.
    QMenu* pmTrade() const { return pmTrade_; }
    QAction* TradeMenuItem(const QString& name) const;
    // The grid on which the popup menu was last opened.
    StringGrid* TradeMenuGrid() const { return menuGrid_; }
    // The order page's position grid on page 0, else the position page's.
    StringGrid* CurrentPositionGrid() const;
    void GridEnter(StringGrid* grid);
    void GridExit(StringGrid* grid);

    // The reverse buttons of both position tool panels (the login site's switch).
    void ShowReverseButtons(bool shown);
    // A control of the pages by its name, such as a position tool panel's "止损/盈".
    void ShowControl(const QString& name, bool shown);

    const QStringList& SelectedEntrusts() const { return interaction_.SelectedEntrusts; }
    const QStringList& SelectedQueryEntrusts() const { return interaction_.SelectedQueryEntrusts; }
    TradeGridInteraction& Interaction() { return interaction_; }

    PreEntrustPage& PreEntrust() const { return *preEntrust_; }
    // "数据导出" of the grid on which pmTrade was opened.
    void mniNExportDataClick(StringGrid* grid);

    // Queries, each from the main window's head.
    void QueryEntrusts(const QString& position) override;
    void QueryHolds(const QString& position) override;
    void QueryTrades(const QString& position) override;
    void QueryFundFlow(const QString& position) override;
    void QueryFund() override;

    // ITradeGridHost
    QStringList ContractList() const override { return contracts_; }
    bool InvertedRiskRatio() const override { return invertedRiskRatio_; }
    StringGrid* TradeGrid(const QString& name) const override;
    QLabel* TradeLabel(const QString& name) const override;
    void SortGrid(StringGrid* grid, const QString& stateOf) override;
    void QueryBankTransfers() override;
    void AppLog(const QString& line) override;

    // IQueryGridAnswerHost
    PageState TradePageState() const override;
    void FillTradeGrid(const std::string& gridName, TBizUnpacker& reader, int layout) override;
    void EntrustAnswerArrived(TBizUnpacker& reader) override {
        if (services_.gridOrders)
            services_.gridOrders->EntrustAnswerArrived(reader);
    }
    void FundAnswerArrived(TBizUnpacker& reader) override;
    void CheckFundAlarms(TBizUnpacker& reader) override;

    // IAccountAnswerHost
    void AppendBillText(const std::string& text) override;
    void QuerySettlementBill(const std::string& frame) override;
    QString AccountFolder() const override { return commGrid_.AccountFolder; }
    void QueryArbitContracts(int exchange) override;
    void ShowEntrustHint(int kind, const QString& text) override {
        if (services_.lines)
            services_.lines->ShowEntrustHint(kind, text);
    }

    // IRefreshHost
    int ActiveTradePage() const override { return currentIndex(); }
    bool ShowHoldsTicked() const override;
    // "区分投机套保" on the position pages.
    bool HoldsByHedgeTicked() const;
    bool FundHoldOption() const override { return fundHold_; }
    bool ProfitPluginLoaded() const override {
        return services_.libraries && services_.libraries->ProfitLibraryBound();
    }
    bool TradeLinkUp() const override;
    void QueryEntrusts(const std::string& start) override {
        QueryEntrusts(QString::fromStdString(start));
    }
    void QueryTrades(const std::string& start) override {
        QueryTrades(QString::fromStdString(start));
    }
    void QueryHolds() override { QueryHolds(QString()); }

    // ITradeGridRequests, ITradeGridView
    void WithdrawSelected() override;
    bool SubtotalsShown() const override;
    void SetSubtotalsShown(bool shown) override;

    // ITradePageGrids
    StringGrid* AddGrid(QWidget* page, const TradeGridLayout& layout) override;
    QWidget* AddHoldToolPanel(const QString& suffix) override;

private:
    class PageHosts;
    void HookGridEvents(StringGrid* grid);
    void BuildShortcuts();
    void BuildTradeMenu();
    void ShowTradeMenuItems(const QStringList& names, bool visible);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void ShowPage(int index);
    // The keys go to the page's grid, on its first row, so that its keys act at once.
    void FocusPageGrid(int page);
    // A grid that got the keys before its orders came marks the order under its cursor
    // once it holds one.
    void MarkCursorOrderOnceFilled(StringGrid* grid);
    void Send(int function, QueryInput& input);

    Services services_;
    TRCCommnGrid commGrid_;
    TRCCommnGrid::CommFiledFlags commFiled_{};
    TradeQueryGuard guard_;
    TradeGridInteraction interaction_;
    StatusColors statusColors_;
    QStringList contracts_;
    bool fundHold_ = false;
    bool invertedRiskRatio_ = false;
    TradeGridPainting::ProfitLossColors profitLoss_;
    int refreshTimerCount_ = 0;
    // A page chosen by code does not refresh by itself.
    bool showingPage_ = false;
    std::atomic<int> shownPage_{-1};
    QList<QAction*> shortcutActions_;
    QMenu* pmTrade_ = nullptr;
    QPointer<StringGrid> menuGrid_;
    QPointer<StringGrid> cursorWaits_;

    std::unique_ptr<PageHosts> hosts_;
    EntrustPage* entrust_ = nullptr;
    HoldPage* hold_ = nullptr;
    FundPanel* fundPanel_ = nullptr;
    QueryEntrustPage* queryEntrust_ = nullptr;
    BusinessPage* business_ = nullptr;
    PreEntrustPage* preEntrust_ = nullptr;
    // Declared last: they refresh the pages until they go.
    std::unique_ptr<IRefreshThread> positionRefresh_;
    std::unique_ptr<IRefreshThread> entrustRefresh_;
};
