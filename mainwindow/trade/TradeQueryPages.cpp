/*
 * Builds the tab widget of the trade pages and turns what the user does there, such as switching a
 * tab, pressing a shortcut or using a grid and its menu, into queries and commands for the
 * services it was given. A query fills a QueryInput block and leaves over the query link; its
 * answer comes back by grid name through FillTradeGrid. The pages call back through PageHosts,
 * while the grids' keys, clicks and selection go through interaction_. The current tab index
 * steers which query is sent, which filters it carries and how order cells are coloured. A service
 * pointer may be null, and the action that needs it is then skipped.
 */
#include "TradeQueryPages.h"

#include <QAction>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "ArbitOrderInput.h"
#include "ControlTag.h"
#include "FixedText.h"
#include "GridPage.h"
#include "MessageBoxService.h"
#include "OrderInput.h"
#include "QueryInput.h"
#include "RefreshThreadBase.h"
#include "ServerFunctions.h"
#include "ShownTabs.h"
#include "StringGrid.h"
#include "TradeGridColumnMaps.h"
#include "TradeIniFile.h"
#include "TradePageWidgets.h"
#include "TradeSettings.h"
#include "uTranslation.h"

using namespace TradePageWidgets;

namespace {

// The status filter QueryEntrusts starts from; a page may narrow it, as the cancelable set below
// does with five of these characters.
const QString kAllStatuses = QStringLiteral("0123456789CD");
const QString kCancelableStatuses = QStringLiteral("027CD");
// The position text that asks for the first page of entrusts or trades. The other queries start
// differently: fund flow from "0", positions from an empty text.
const QString kFirstPage = QStringLiteral("99999999");
// A typed contract code is cut to this many characters before it goes into the query, so a code of
// nine characters is sent as its first seven.
constexpr int kCodeFilterLength = 7;
constexpr int kPositionLength = 128;

// The field's size N is deduced from the array type, so the target must be a real char array
// member and not a pointer. The text is written as UTF-8, where a Chinese character takes three
// bytes.
template <std::size_t N> void WriteText(char (&field)[N], const QString& text) {
    FixedText::write(field, text.toStdString());
}

// The position tool panel's buttons, top to bottom, with the trade menu item each one
// stands for; the reverse buttons come before lock and stop, which move up when the
// reverse buttons are hidden.
const struct {
    const char* name;
    const char* caption;
    const char* item;
} kHoldToolButtons[] = {
    {"btnQuickDrop", "快捷平仓", "mniNQuickDrop"},
    {"btnQuickDropOpen", "市价反手", "mniNQuickDropOpen"},
    {"btnDropOpen", "反向开仓", "mniNDropOpen"},
    {"btnLockHold", "锁仓", "mniNLockHold"},
    {"btnStopHold", "止损/盈", "mniNStopHold"},
};

// The grid's click and row signals carry no modifiers, so the handlers ask for the Ctrl state at
// the moment they run.
bool CtrlHeld() {
    return QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier);
}

// The page of each shortcut Tag 0-7.
constexpr int kShortcutPages[] = {
    TradeQueryPages::PageEntrust,       TradeQueryPages::PageQueryEntrust,
    TradeQueryPages::PageQueryBusiness, TradeQueryPages::PageQueryFund,
    TradeQueryPages::PageQueryHold,     TradeQueryPages::PageQueryCurrent,
    TradeQueryPages::PageBankReq,       TradeQueryPages::PageQueryBill,
};
// Must stay the index of PageBankReq in the table above: mnuEntrustClick uses the tag both to look
// up the page and to recognise the bank shortcut.
constexpr int kBankShortcutTag = 6;
// One past the table's last index, 7, so mnuEntrustClick has to handle this tag before its range
// check, which would drop it.
constexpr int kClearEntryTag = 8;

} // namespace

// The pages' hosts over the window's services.
class TradeQueryPages::PageHosts final : public EntrustPage::Host,
                                         public QueryEntrustPage::Host,
                                         public BusinessPage::Host,
                                         public FundPanel::Host,
                                         public HoldPage::Host,
                                         public PreEntrustPage::Host {
public:
    // Keeps the reference and calls nothing, because the owner is still under construction when
    // its initialiser list creates this object.
    explicit PageHosts(TradeQueryPages& pages) : pages_(pages) {}

    void TradeMenuCommand(const QString& item) override {
        if (services().gridOrders)
            services().gridOrders->TradeMenuCommand(item);
    }
    void QueryHolds() override { pages_.QueryHolds(QString()); }
    // Goes through mnuFlashClick, so agent mode can take the refresh over; RefreshCurrentPage
    // below queries the page directly. Neither is held back by the 100 ms guard.
    void RefreshCommand() override { pages_.mnuFlashClick(false); }
    void RefreshCurrentPage() override { pages_.RefreshCurrentPage(); }
    void WriteParam(const QString& key, int value) override {
        if (services().tradeIni)
            services().tradeIni->WriteTradeIniInt(QStringLiteral("Param"), key, value);
    }
    void WriteParamBool(const QString& key, bool value) override {
        if (services().tradeIni)
            services().tradeIni->WriteTradeIniBool(QStringLiteral("Param"), key, value);
    }

    void QueryFirstEntrusts() override { pages_.QueryEntrusts(kFirstPage); }
    void ExpandShortcutKey(QLineEdit* edit) override {
        if (services().window)
            services().window->ExpandShortcutKey(edit);
    }
    void QueryFirstTrades() override { pages_.QueryTrades(kFirstPage); }

    bool InvertedRiskRatio() const override { return pages_.invertedRiskRatio_; }
    TradeGridPainting::ProfitLossColors ProfitLoss() const override { return pages_.profitLoss_; }

    // The grids are looked up by name on each call and one that does not exist is left out, so the
    // list holds no null but may be shorter than two, or empty.
    QList<StringGrid*> PositionGrids() const override {
        QList<StringGrid*> grids;
        for (const char* name : {"AdvGridQueryHold", "AdvGridQueryHoldF"})
            if (StringGrid* grid = pages_.TradeGrid(QString::fromLatin1(name)))
                grids << grid;
        return grids;
    }
    void HedgeSplitChanged() override {
        if (pages_.ProfitPluginLoaded())
            services().libraries->NotifyProfitLibrary(1);
    }

    bool TradeLinkUp() const override { return pages_.TradeLinkUp(); }
    // Without a parked-order service this and the other bool calls on it answer false, which the
    // caller cannot tell from a false given by the service itself.
    bool BillUnconfirmed() const override { return parked() && parked()->BillUnconfirmed(); }
    void ShowErrorLine(const QString& text) override {
        if (services().lines)
            services().lines->ShowReturnMessage(0, text);
    }
    bool SendParkedOrder(const OrderInput& order, const ArbitOrderInput& arbit,
                         bool closeTodayAndClose) override {
        return parked() && parked()->SendParkedOrder(order, arbit, closeTodayAndClose);
    }
    bool RunPreModifyDialog() override { return parked() && parked()->RunPreModifyDialog(); }
    void LoadParkedIntoPanel(const ParkedOrderRow& row) override {
        if (parked())
            parked()->LoadParkedIntoPanel(row);
    }
    bool OpenGeneralEntrust() override { return parked() && parked()->OpenGeneralEntrust(); }
    void PluginCommand(int command, const QString& text) override {
        if (parked())
            parked()->PluginCommand(command, text);
    }
    void ShowPreEntrustPage() override { pages_.ShowPage(PagePreEntrust); }
    void WriteLog(const QString& text) override {
        if (services().lines)
            services().lines->WriteLog(0, text);
    }

private:
    const Services& services() const { return pages_.services_; }
    IParkedOrderRoad* parked() const { return pages_.services_.parkedOrders; }

    TradeQueryPages& pages_;
};

// The hosts are created in the initialiser list because the pages made in the body take *hosts_.
// The menu comes after the pages, which works because the grid handlers read pmTrade_ when they
// run and not when they are connected.
TradeQueryPages::TradeQueryPages(Services services, QWidget* parent)
    : QTabWidget(parent), services_(std::move(services)), commGrid_(*this), guard_(this),
      interaction_(*this, *this, guard_), hosts_(std::make_unique<PageHosts>(*this)) {
    setObjectName(QStringLiteral("pgcTrade"));
    // The pages after the bill are shown only while their libraries are bound.
    setTabBar(new ShownTabBar(this));
    // The order of the rows must match the Page constants: the loop takes the number of widgets
    // built so far as the index of the next page. With three built, the fourth row, tsQueryFund,
    // is made; it has no case of its own and becomes a plain page.
    const struct {
        const char* name;
        const char* caption;
    } kPages[] = {
        {"tsEntrust", "F3委托挂单"},
        {"tsQueryEntrust", "F4委托查询"},
        {"tsQueryBusiness", "F6成交查询"},
        {"tsQueryFund", "资金查询"},
        {"tsQueryHold", "F7资金/持仓查询"},
        {"tsPreEntrust", "预埋挂单"},
        {"tsQueryCurrent", "F8流水查询"},
        {"tsBankReq", "F9银期转账"},
        {"tsQueryBill", "结算单查询"},
        {"tsCondition", "条件/止损(盈)单"},
        {"tsBatch", "批量下单"},
        {"tsServerCondition", "条件单 "},
        {"tsLoseGet", "止损盈单"},
    };
    std::vector<QWidget*> pages;
    for (const auto& page : kPages) {
        QWidget* widget = nullptr;
        switch (pages.size()) {
        case PageEntrust:
            widget = entrust_ = new EntrustPage(*hosts_, *this);
            break;
        case PageQueryEntrust:
            widget = queryEntrust_ = new QueryEntrustPage(*hosts_, *this);
            break;
        case PageQueryBusiness:
            widget = business_ = new BusinessPage(*hosts_, *this);
            break;
        case PageQueryHold:
            widget = hold_ = new HoldPage(*hosts_, commGrid_, *this);
            break;
        case PageQueryCurrent:
            // The layout pointer is dereferenced at once, here and for the transfer page, so the
            // column maps must hold an entry for both functions.
            widget =
                new GridPage(page.name, *TradeGridLayoutFor(ServerFunction::QueryFundFlow), *this);
            break;
        case PageBankReq:
            widget = new GridPage(
                page.name, *TradeGridLayoutFor(ServerFunction::QueryTransferRequests), *this);
            break;
        case PagePreEntrust:
            widget = preEntrust_ = new PreEntrustPage(*hosts_, commGrid_, *this);
            break;
        default:
            widget = new QWidget;
            // SetUpPage has to leave the widget with a layout, since the fund panel is added to
            // the layout of one of these plain pages below.
            SetUpPage(widget, page.name);
            break;
        }
        addTab(widget, QString::fromUtf8(page.caption));
        pages.push_back(widget);
    }
    // These tabs are hidden and keep their place, so the Page constants go on matching the tab
    // indices.
    ShowTab(*this, PageServerCondition, false);
    ShowTab(*this, PageLoseGet, false);

    // The panel starts on its own page; ApplyFundHoldLayout may later move it to the position
    // page.
    fundPanel_ = new FundPanel(*hosts_, commGrid_);
    pages[PageQueryFund]->layout()->addWidget(fundPanel_);
    BuildShortcuts();
    BuildTradeMenu();
    // An atomic copy of the tab index. Relaxed order is enough because the store publishes this
    // one number and no other data that a reader would have to see with it.
    shownPage_.store(currentIndex(), std::memory_order_relaxed);
    // Connected after the tabs are in: adding the first tab to an empty QTabWidget already changes
    // the current index, and a refresh would then start during construction.
    connect(this, &QTabWidget::currentChanged, this, [this](int page) {
        shownPage_.store(page, std::memory_order_relaxed);
        // Set while ShowPage switches the tab; the copy above is updated either way, only the
        // refresh is left out.
        if (!showingPage_) {
            RefreshCurrentPage();
        }
    });
}

// Defaulted here and not in the class because the unique_ptr to PageHosts needs the complete type
// to destroy it.
TradeQueryPages::~TradeQueryPages() = default;

// Builds one tool panel with its five buttons. The panel has no parent yet, so the caller must put
// it into a layout or own it. The suffix keeps the object names of two panels apart: with "_F" the
// lock button is called btnLockHold_F, the name form ShowReverseButtons searches for.
QWidget* TradeQueryPages::AddHoldToolPanel(const QString& suffix) {
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("pnlHoldTool") + suffix);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(2, 0, 2, 0);
    for (const auto& button : kHoldToolButtons) {
        QPushButton* added = AddButton(column, button.name, button.caption);
        added->setObjectName(added->objectName() + suffix);
        // Copied into the click handler by value, since the handler runs long after this loop's
        // variables are gone.
        const QString item = QString::fromLatin1(button.item);
        connect(added, &QPushButton::clicked, this, [this, item] {
            if (services_.gridOrders)
                services_.gridOrders->TradeMenuCommand(item);
        });
    }
    column->addStretch();
    return panel;
}

// Covers both tool panels, the one without a suffix and the one with "_F". The search reaches
// descendants of this widget only, so a panel has to be placed on a page before this call has an
// effect on it.
void TradeQueryPages::ShowReverseButtons(bool shown) {
    for (const QString& suffix : {QString(), QStringLiteral("_F")})
        for (const char* name : {"btnQuickDropOpen", "btnDropOpen"})
            if (auto* button = findChild<QPushButton*>(QLatin1String(name) + suffix))
                button->setVisible(shown);
}

// Takes ownership of both objects. Null is accepted: the trigger methods and StopRefreshThreads
// all test for it.
void TradeQueryPages::SetRefreshThreads(std::unique_ptr<IRefreshThread> positions,
                                        std::unique_ptr<IRefreshThread> entrusts) {
    positionRefresh_ = std::move(positions);
    entrustRefresh_ = std::move(entrusts);
}

void TradeQueryPages::TriggerPositionRefresh() {
    // The cast gives null for an empty pointer as well as for a refresh object not derived from
    // RefreshThreadBase, and the request is then dropped.
    if (auto* refresh = dynamic_cast<RefreshThreadBase*>(positionRefresh_.get()))
        refresh->TriggerRefresh();
}

void TradeQueryPages::TriggerEntrustRefresh() {
    if (auto* refresh = dynamic_cast<RefreshThreadBase*>(entrustRefresh_.get()))
        refresh->TriggerRefresh();
}

void TradeQueryPages::StopRefreshThreads() {
    // Each object is stopped before it is destroyed, positions first. The pointers are null
    // afterwards, so a second call does nothing and a late trigger is ignored.
    for (std::unique_ptr<IRefreshThread>* refresh : {&positionRefresh_, &entrustRefresh_}) {
        if (*refresh)
            (*refresh)->Stop();
        refresh->reset();
    }
}

// The entrust page has a position grid of its own, the one with the F suffix; every other page
// answers with the main one. The result is null when that grid does not exist.
StringGrid* TradeQueryPages::CurrentPositionGrid() const {
    return TradeGrid(currentIndex() == PageEntrust ? QStringLiteral("AdvGridQueryHoldF")
                                                   : QStringLiteral("AdvGridQueryHold"));
}

void TradeQueryPages::ShowControl(const QString& name, bool shown) {
    if (auto* control = findChild<QWidget*>(name))
        control->setVisible(shown);
}

// The object name has to be set before HookGridEvents, which picks the grid's handlers by it. The
// page given as parent owns the grid.
StringGrid* TradeQueryPages::AddGrid(QWidget* page, const TradeGridLayout& layout) {
    auto* grid = new StringGrid(page);
    grid->setObjectName(QString::fromUtf8(layout.gridName));
    AddTradeGridColumns(*grid, layout);
    HookGridEvents(grid);
    return grid;
}

// Connects a grid to the shared menu, the selection logic and the painting, choosing the special
// handlers by object name. Call it once per grid: after a second call the connected handlers would
// run twice for each event.
void TradeQueryPages::HookGridEvents(StringGrid* grid) {
    const QString name = grid->objectName();
    grid->setSortsByHeader(TradeGridInteraction::SortsByHeader(name));
    // Brings the grid's focus events to eventFilter, which switches the menu items that belong to
    // it.
    grid->installEventFilter(this);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this, [this, grid](const QPoint& at) {
        // One menu serves all grids, so the grid that opened it is remembered here for the export,
        // style and trade card items, which run after the popup has closed.
        menuGrid_ = grid;
        // For a scroll area Qt reports the menu position in viewport coordinates, hence the
        // mapping through the viewport and not through the grid, whose origin differs by the
        // header.
        pmTrade_->popup(grid->viewport()->mapToGlobal(at));
    });
    grid->setKeyDownHandler([this, grid](int key, Qt::KeyboardModifiers modifiers) {
        const int code = TradeGridInteraction::KeyCode(key);
        if (interaction_.KeyDown(grid, code))
            return true;
        // Rows are chosen whole: Left and Right step to the row before and after, where the
        // handler above has already put the order they choose. Left to the view, they moved
        // a column nobody sees and left the cursor on another order than the chosen one.
        if ((key == Qt::Key_Left || key == Qt::Key_Right) &&
            (modifiers & ~Qt::KeypadModifier) == Qt::NoModifier) {
            // Reached with no modifier or with the keypad one, which Qt also reports for arrow
            // keys on macOS. With Shift, Ctrl or Alt held, the handler answers false instead.
            grid->setCurrentCell(grid->currentColumn(),
                                 TradeGridInteraction::NextRowForKey(code, *grid));
            return true;
        }
        return false;
    });
    connect(grid, &StringGrid::clickCell, this, [this, grid](int column, int row) {
        interaction_.ClickCell(grid, column, row, CtrlHeld());
    });
    connect(grid, &StringGrid::columnMoved, this,
            [this, grid](int from, int to) { interaction_.ColumnMoved(grid, from, to); });
    if (name == QLatin1String("AdvGridEntrust") || name == QLatin1String("AdvGridQueryEntrust")) {
        // Runs for each data change in the two entrust grids, but returns at once unless
        // FocusPageGrid left this grid waiting for its first orders.
        connect(grid->model(), &QAbstractItemModel::dataChanged, this,
                [this, grid] { MarkCursorOrderOnceFilled(grid); });
        connect(grid, &StringGrid::doubleClickCell, this, [this, grid](int column, int row) {
            // Row 0 is the header, where a double click must not act on an order.
            if (row < 1)
                return;
            // Handled first as a click without Ctrl, whatever keys are held, so that the selection
            // logic has seen this row before the double click's command runs.
            interaction_.ClickCell(grid, column, row, false);
            if (services_.gridOrders)
                services_.gridOrders->EntrustDoubleClick(grid, row);
        });
    }
    if (name == QLatin1String("AdvGridQueryHold") || name == QLatin1String("AdvGridQueryHoldF")) {
        connect(grid, &StringGrid::doubleClickCell, this, [this, grid](int column, int row) {
            if (row >= 1 && services_.gridOrders)
                services_.gridOrders->HoldDoubleClick(grid, column, row);
        });
    }
    connect(grid, &StringGrid::rightClickCell, this,
            [this, grid](int, int row) { interaction_.RightClickCell(grid, row); });
    connect(grid, &StringGrid::rowChanging, this, [this, grid](int, int newRow) {
        // A fill restoring the cursor is no choice of the user's: the selection stays.
        if (!grid->isUpdating()) {
            interaction_.RowChanging(grid, newRow, CtrlHeld());
        }
    });
    grid->setDrawCellHandler(
        [this, grid](QPainter& painter, const QRect& rect, int column, int row) {
            if (row == 0) {
                // The state is null for a grid that keeps no sorting; otherwise only the header
                // cell of the sorted column gets the arrow.
                const TradeGridInteraction::SortState* state = interaction_.StateFor(grid);
                if (state && state->column == column) {
                    TradeGridPainting::DrawSortArrow(painter, rect, grid->headerText(column),
                                                     state->direction);
                }
            }
            // False even after an arrow, because the arrow only adds to the header cell and does
            // not replace the grid's own drawing.
            return false;
        });
    if (name == QLatin1String("AdvGridQueryHold") || name == QLatin1String("AdvGridQueryHoldF")) {
        // The colours are read through this at each call, so a later SetProfitLossColors takes
        // effect without connecting the handler again.
        grid->setCellColorHandler([this, grid](int column, int row, GridCellStyle& style) {
            TradeGridPainting::GetHoldCellColor(*grid, profitLoss_, column, row, style);
        });
    } else if (name == QLatin1String("AdvGridQueryCurrent")) {
        // The remark, the last column, takes the page's free width; a longer remark widens
        // it beyond, and the page scrolls.
        grid->horizontalHeader()->setStretchLastSection(true);
        grid->setCellColorHandler([grid](int column, int row, GridCellStyle& style) {
            TradeGridPainting::GetBandedCellColor(*grid, column, row, style);
        });
    } else {
        // Any other grid hooked here is coloured as an order grid. The tab index and the selection
        // are fetched for each cell, so the result follows the page and the selection of the
        // moment.
        grid->setCellColorHandler([this, grid](int column, int row, GridCellStyle& style) {
            TradeGridPainting::GetEntrustCellColor(*grid, currentIndex(), statusColors_,
                                                   interaction_.SelectionShownIn(grid), column, row,
                                                   style);
        });
    }
}

// Creates the actions behind the function keys and collects them in shortcutActions_; each ends
// either in mnuFlashClick or, with its tag, in mnuEntrustClick.
void TradeQueryPages::BuildShortcuts() {
    // Tags 0 to 6 are indices into kShortcutPages, kClearEntryTag empties the order entry, and -1
    // marks the refresh, which belongs to no page. Qt::Key_unknown stands for an item without a
    // key, as the fund page has none.
    const struct {
        const char* name;
        const char* caption;
        Qt::Key key;
        int tag;
    } kItems[] = {
        {"mnuFlash", "刷新", Qt::Key_F5, -1},
        {"mnuEntrust", "F3委托挂单", Qt::Key_F3, 0},
        {"mnuQueryEntrust", "F4委托查询", Qt::Key_F4, 1},
        {"mnuQueryReal", "F6成交查询", Qt::Key_F6, 2},
        {"mnuQueryFund", "资金查询", Qt::Key_unknown, 3},
        {"mnuQueryHold", "F7资金/持仓查询", Qt::Key_F7, 4},
        {"mnuCurrents", "F8流水查询", Qt::Key_F8, 5},
        {"mnuBankZz", "F9银期转账", Qt::Key_F9, 6},
        {"mniClearEntustInput", "清除委托输入", Qt::Key_Escape, kClearEntryTag},
    };
    for (const auto& item : kItems) {
        auto* action = new QAction(QString::fromUtf8(item.caption), this);
        action->setObjectName(QString::fromLatin1(item.name));
        if (item.key != Qt::Key_unknown) {
            action->setShortcut(QKeySequence(item.key));
        }
        // An invisible QAction does not answer its shortcut either, so the actions start out
        // inactive.
        action->setVisible(false);
        // A copy for the handler: item refers to the local table, which is gone by the time the
        // action is triggered.
        const int tag = item.tag;
        if (tag < 0) {
            // Passing true puts the key under the 100 ms guard, since a held key repeats quickly.
            connect(action, &QAction::triggered, this, [this] { mnuFlashClick(true); });
        } else {
            ControlTag::setTag(action, tag);
            connect(action, &QAction::triggered, this, [this, tag] { mnuEntrustClick(tag); });
        }
        shortcutActions_ << action;
    }
}

// Builds the one popup menu all hooked grids share. Most items start hidden and are shown by
// GridEnter while a grid that needs them has the focus; refresh and style start visible, and no
// focus list names them, so focus changes leave them alone.
void TradeQueryPages::BuildTradeMenu() {
    pmTrade_ = new QMenu(this);
    pmTrade_->setObjectName(QStringLiteral("pmTrade"));
    const struct {
        const char* name;
        const char* caption;
        bool visible;
    } kItems[] = {
        {"NWithDraw", "撤单", false},
        {"NModiEntrustPrice", "撤单改价", false},
        {"mniNWithDrawAll", "全部撤单", false},
        {"mniNLockHold", "锁仓", false},
        {"mniNStopHold", "止损/盈", false},
        {"mniNQuickDrop", "快捷平仓", false},
        {"mniNQuickDropOpen", "市价反手", false},
        {"mniNDropOpen", "反向开仓", false},
        {"mniAddToCard_H", "添加到交易卡", false},
        {"mniPreMody", "修改", false},
        {"mniNRefresh", "刷新", true},
        {"mniNExportData", "数据导出", false},
        {"MenuStyleConfig", "外观自定义", true},
    };
    for (const auto& item : kItems) {
        QAction* action = pmTrade_->addAction(QString::fromUtf8(item.caption));
        action->setObjectName(QString::fromLatin1(item.name));
        action->setVisible(item.visible);
        // Some platforms leave shortcuts out of context menus by default, which would hide the key
        // names set below.
        action->setShortcutVisibleInContextMenu(true);
    }
    // Delete on an entrust grid cancels through the grid's own key handler; the item
    // names the key for the user, it does not take it.
    QAction* withdraw = TradeMenuItem(QStringLiteral("NWithDraw"));
    withdraw->setShortcut(QKeySequence(Qt::Key_Delete));
    withdraw->setShortcutContext(Qt::WidgetShortcut);
    connect(TradeMenuItem(QStringLiteral("mniNRefresh")), &QAction::triggered, this,
            [this] { mniNRefreshClick(); });
    connect(TradeMenuItem(QStringLiteral("mniPreMody")), &QAction::triggered, this,
            [this] { preEntrust_->mniPreModyClick(); });
    // Key code 187, the "=" key. The popup menu is never part of the window, so the
    // pages carry the item for its key to reach it; it is visible, and its key live,
    // only while an entrust grid has the focus.
    QAction* reprice = TradeMenuItem(QStringLiteral("NModiEntrustPrice"));
    reprice->setShortcut(QKeySequence(Qt::Key_Equal));
    reprice->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(reprice);
    // These items have no code of their own here: the object name is passed on as the command, the
    // same way the tool panel buttons do it. Renaming an item therefore changes the command that
    // is sent.
    for (const char* name :
         {"NWithDraw", "NModiEntrustPrice", "mniNWithDrawAll", "mniNLockHold", "mniNStopHold",
          "mniNQuickDrop", "mniNQuickDropOpen", "mniNDropOpen"}) {
        const QString item = QString::fromLatin1(name);
        connect(TradeMenuItem(item), &QAction::triggered, this, [this, item] {
            if (services_.gridOrders)
                services_.gridOrders->TradeMenuCommand(item);
        });
    }
    connect(TradeMenuItem(QStringLiteral("mniNExportData")), &QAction::triggered, this,
            [this] { mniNExportDataClick(menuGrid_); });
    connect(TradeMenuItem(QStringLiteral("MenuStyleConfig")), &QAction::triggered, this, [this] {
        if (services_.window && menuGrid_)
            services_.window->OpenGridStyleDialog(menuGrid_);
    });
    connect(TradeMenuItem(QStringLiteral("mniAddToCard_H")), &QAction::triggered, this, [this] {
        const StringGrid* grid = menuGrid_;
        const int column = grid ? grid->columnByName(QStringLiteral("ContractCode")) : -1;
        const int row = grid ? grid->currentRow() : -1;
        // The column is -1 when the grid has no ContractCode column, and the row is 0 on the
        // header or -1 with no current cell; in each case there is no contract to add.
        if (column >= 0 && row > 0 && services_.positionMenu)
            services_.positionMenu->AddToTradeCard(grid->cell(column, row).trimmed());
    });
}

// Works by object name among the menu's children, so the loop in BuildTradeMenu must have named
// the items before the connections there use the result without a null test.
QAction* TradeQueryPages::TradeMenuItem(const QString& name) const {
    return pmTrade_->findChild<QAction*>(name);
}

// Names the menu does not know are skipped, so the focus lists may be passed on as they are.
void TradeQueryPages::ShowTradeMenuItems(const QStringList& names, bool visible) {
    for (const QString& name : names) {
        if (QAction* action = TradeMenuItem(name)) {
            action->setVisible(visible);
        }
    }
}

namespace {

// Holds every item GridEnter can show for a position grid. GridExit hides this whole list, so an
// item added to GridEnter must be added here too or it stays in the menu of the next grid.
const QStringList kHoldItems{"mniNExportData",    "mniNLockHold", "mniNStopHold",  "mniNQuickDrop",
                             "mniNQuickDropOpen", "mniNDropOpen", "mniAddToCard_H"};

bool Holds(const QString& name) {
    return name == QLatin1String("AdvGridQueryHold") || name == QLatin1String("AdvGridQueryHoldF");
}

// The items a grid shows while it has the focus and hides when it loses it; the
// position grids' items are chosen in GridEnter.
QStringList FocusItems(const QString& grid) {
    // Built once, on the first call. A name without an entry, including the empty one, gives an
    // empty list and so changes no item.
    static const QHash<QString, QStringList> kItems{
        {"AdvGridEntrust", {"NWithDraw", "NModiEntrustPrice", "mniNWithDrawAll"}},
        {"AdvGridQueryEntrust",
         {"NWithDraw", "NModiEntrustPrice", "mniNWithDrawAll", "mniNExportData"}},
        {"AdvGridQueryBusin", {"mniNExportData"}},
        {"AdvGridPreEntrust", {"mniPreMody"}},
    };
    return Holds(grid) ? kHoldItems : kItems.value(grid);
}

} // namespace

// Shows the menu items of the grid that just got the focus. A null grid has an empty name and
// shows nothing. For the position grids the items depend on the language, the bound libraries and
// the user's rights as the position menu service reports them; without that service the reverse
// and trade card items are hidden.
void TradeQueryPages::GridEnter(StringGrid* grid) {
    const QString name = grid ? grid->objectName() : QString();
    if (!Holds(name)) {
        ShowTradeMenuItems(FocusItems(name), true);
        return;
    }
    const IPositionMenuHost* menu = services_.positionMenu;
    ShowTradeMenuItems({"mniNExportData"}, true);
    if (!EnglishChosen()) {
        ShowTradeMenuItems({"mniNLockHold"}, true);
        // A loaded client condition library wins over a bound server one. With neither, the item
        // is left as it is, which means hidden at the start and after each GridExit.
        if (menu && menu->ClientConditionLoaded()) {
            ShowTradeMenuItems({"mniNStopHold"}, true);
        } else if (menu && menu->ServerConditionBound()) {
            ShowTradeMenuItems({"mniNStopHold"}, false);
        }
    }
    ShowTradeMenuItems({"mniNQuickDrop"}, true);
    // Set to hidden as well as to shown, so a right withdrawn since the last focus takes the two
    // items away again.
    ShowTradeMenuItems({"mniNQuickDropOpen", "mniNDropOpen"},
                       menu && menu->ReverseButtonsEnabled());
    ShowTradeMenuItems({"mniAddToCard_H"}, menu && menu->TradeCardBound());
}

void TradeQueryPages::GridExit(StringGrid* grid) {
    ShowTradeMenuItems(FocusItems(grid ? grid->objectName() : QString()), false);
}

// Only observes: the event goes on to the base class in every case, so the grid still gets its
// focus change.
bool TradeQueryPages::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        // The popup menu takes the focus while it is open; its items must stay.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
            // Null when the watched object is no StringGrid; GridEnter and GridExit treat that as
            // a grid without items.
            auto* grid = qobject_cast<StringGrid*>(watched);
            if (event->type() == QEvent::FocusIn) {
                GridEnter(grid);
            } else {
                GridExit(grid);
            }
        }
    }
    return QTabWidget::eventFilter(watched, event);
}

// Switches the tab without the refresh a user's own tab change brings, so a caller that wants
// fresh data must ask for it afterwards, as mnuEntrustClick does.
void TradeQueryPages::ShowPage(int index) {
    showingPage_ = true;
    setCurrentIndex(index);
    showingPage_ = false;
}

void TradeQueryPages::SetProfitLossColors(int profit, int lose) {
    profitLoss_ = {profit, lose};
    update();
}

void TradeQueryPages::SetAccountFolder(const QString& folder) {
    commGrid_.AccountFolder = folder;
}

void TradeQueryPages::QueryBankTransfers() {
    if (services_.transferPage) {
        services_.transferPage->QueryBankTransfers();
    }
}

void TradeQueryPages::FundAnswerArrived(TBizUnpacker& reader) {
    // The transfer page's withdrawable money, then the real-time profit-and-loss library.
    if (services_.transferPage) {
        services_.transferPage->FundAnswerArrived(reader);
    }
    if (services_.libraries) {
        services_.libraries->FundAnswerArrived(reader);
    }
}

void TradeQueryPages::CheckFundAlarms(TBizUnpacker& reader) {
    if (services_.window) {
        services_.window->CheckFundAlarms(reader);
    }
}

void TradeQueryPages::AppendBillText(const std::string& text) {
    if (services_.billPage) {
        services_.billPage->AppendBillText(text);
    }
}

void TradeQueryPages::QuerySettlementBill(const std::string& frame) {
    if (services_.billPage) {
        services_.billPage->QuerySettlementBill(frame);
    }
}

// Searches all descendants by object name, so names must be unique across the pages, and a grid is
// still found after its panel has moved to another page. Null when there is none.
StringGrid* TradeQueryPages::TradeGrid(const QString& name) const {
    return findChild<StringGrid*>(name);
}

QLabel* TradeQueryPages::TradeLabel(const QString& name) const {
    return findChild<QLabel*>(name);
}

// The sort state is looked up by a name given separately from the grid, so a grid can be sorted by
// the state kept under another grid's name.
void TradeQueryPages::SortGrid(StringGrid* grid, const QString& stateOf) {
    interaction_.SortGrid(grid, interaction_.StateOf(stateOf));
}

void TradeQueryPages::AppLog(const QString& line) {
    if (services_.lines) {
        services_.lines->WriteLog(0, line);
    }
}

// A missing query link counts as a link that is down.
bool TradeQueryPages::TradeLinkUp() const {
    return services_.queryLink && services_.queryLink->TradeLinkUp();
}

bool TradeQueryPages::ShowHoldsTicked() const {
    return entrust_->ShowHoldsTicked();
}

void TradeQueryPages::WithdrawSelected() {
    if (services_.gridOrders) {
        services_.gridOrders->WithdrawSelected();
    }
}

bool TradeQueryPages::HoldsByHedgeTicked() const {
    return hold_->HoldsByHedgeTicked();
}

bool TradeQueryPages::SubtotalsShown() const {
    return hold_->SubtotalsShown();
}

void TradeQueryPages::SetSubtotalsShown(bool shown) {
    hold_->SetSubtotalsShown(shown);
}

// Places the one fund panel according to the setting: 0 gives it a page of its own, any other
// value puts it on the position page and hides the fund tab. fundHold_ keeps that choice, because
// a refresh of the position page then has to ask for the fund too.
void TradeQueryPages::ApplyFundHoldLayout(int fundHold) {
    fundHold_ = fundHold != 0;
    if (fundHold == 0) {
        // Adding the panel to this layout also takes it from the position page, as a Qt widget has
        // one parent at a time.
        widget(PageQueryFund)->layout()->addWidget(fundPanel_);
        // Both limits are lifted because setFixedHeight in the other branch sets the minimum and
        // the maximum together; otherwise the panel would keep its fixed height on the full page.
        fundPanel_->setMinimumHeight(0);
        fundPanel_->setMaximumHeight(QWIDGETSIZE_MAX);
        ShowTab(*this, PageQueryFund, true);
        // The key name stays outside the translated text here, while the combined caption below is
        // translated with its key in it.
        setTabText(PageQueryHold,
                   QStringLiteral("F7 ") + TransText(QStringLiteral("持仓查询"), '2'));
        return;
    }
    // The second argument is false for setting 1 and true for any other non-zero value, such as 2.
    hold_->TakeFundPanel(fundPanel_, fundHold != 1);
    fundPanel_->setFixedHeight(FundPanel::kFundPanelHeight);
    ShowTab(*this, PageQueryFund, false);
    setTabText(PageQueryHold, TransText(QStringLiteral("F7资金/持仓查询"), '2'));
}

void TradeQueryPages::SetCommFiledFlags(const std::array<bool, 4>& flags) {
    // Entry 0 is fixed to false and the four flags move up by one: true, false, false, true
    // becomes false, true, false, false, true. The fund grid is set up again from the result.
    commFiled_ = {false, flags[0], flags[1], flags[2], flags[3]};
    commGrid_.InitFundGrid(fundPanel_->Grid(), commFiled_);
}

void TradeQueryPages::ApplySettings(const TradeSettings& settings) {
    SetProfitLossColors(settings.ProfitColor, settings.LoseColor);
    // The hedge box first: the ticked position panel asks for positions with it.
    hold_->ApplySettings(settings.DistinguishHedge, settings.ShowTotalHolds);
    entrust_->ApplySettings(settings.MainShowCanWithDraw, settings.EntrustShowHold,
                            settings.HoldFHeight);
    ApplyFundHoldLayout(settings.FundHold);
}

// A snapshot for the code that handles query answers, taken afresh on each call; a missing history
// or lock service reads as not showing.
IQueryGridAnswerHost::PageState TradeQueryPages::TradePageState() const {
    PageState state;
    state.activeTradePage = currentIndex();
    state.showHoldsTicked = entrust_->ShowHoldsTicked();
    state.fundHoldOption = fundHold_;
    state.historyShowing = services_.history && services_.history->historyShowing();
    state.lockHoldShowing = services_.lockHold && services_.lockHold->LockHoldShowing();
    return state;
}

void TradeQueryPages::FillTradeGrid(const std::string& gridName, TBizUnpacker& reader, int layout) {
    const QString name = QString::fromStdString(gridName);
    StringGrid* grid = TradeGrid(name);
    // Not every grid an answer may name is a descendant of this widget, so the history service is
    // asked next, and then the lock service for its one grid. If none knows the name, the answer
    // is dropped unread.
    if (!grid && services_.history) {
        grid = services_.history->historyGrid(name);
    }
    if (!grid && name == QLatin1String("AdvGrid_LockHold") && services_.lockHold) {
        grid = services_.lockHold->LockHoldGrid();
    }
    if (grid) {
        commGrid_.FillFromAnswer(grid, reader, layout);
    }
}

void TradeQueryPages::QueryArbitContracts(int exchange) {
    if (services_.accountQueries) {
        services_.accountQueries->QueryArbitContracts(exchange);
    }
}

// The common exit of the queries below. Without a link the query is dropped silently, which is why
// the callers do not test for one.
void TradeQueryPages::Send(int function, QueryInput& input) {
    if (services_.queryLink) {
        services_.queryLink->SendQuery(function, input);
    }
}

// Asks for entrusts from the given position on. The filters depend on the page showing now, not on
// who calls: on the entrust page with only cancelable orders chosen "027CD" is sent, on the trades
// page all twelve statuses.
void TradeQueryPages::QueryEntrusts(const QString& position) {
    QueryInput input{};
    if (services_.queryLink) {
        // The link fills the block first and the query's own fields are written after it, so that
        // its values cannot replace them. The queries below keep the same order.
        services_.queryLink->InitQueryInput(input);
    }
    QString filter = kAllStatuses;
    if (currentIndex() == PageQueryEntrust) {
        // The page gets the full set as the value to start from and returns the filter to send.
        filter = queryEntrust_->StatusFilter(filter);
        const QString code = queryEntrust_->CodeFilter();
        if (!code.isEmpty()) {
            WriteText(input.contractCode, code.left(kCodeFilterLength));
        }
    } else if (currentIndex() == PageEntrust && entrust_->CancelableOnly()) {
        filter = kCancelableStatuses;
    }
    WriteText(input.statusFilter, filter);
    WriteText(input.positionStr, position.left(kPositionLength));
    Send(ServerFunction::QueryEntrusts, input);
}

void TradeQueryPages::QueryHolds(const QString& position) {
    QueryInput input{};
    if (services_.queryLink) {
        services_.queryLink->InitQueryInput(input);
    }
    WriteText(input.positionStr, position.left(kPositionLength));
    // Taken from the position page's box whichever page is showing, so the positions on the
    // entrust page follow the same choice.
    input.actionIn = hold_->HoldsByHedgeTicked() ? 1 : 0;
    Send(ServerFunction::QueryHolds, input);
}

void TradeQueryPages::QueryTrades(const QString& position) {
    QueryInput input{};
    if (services_.queryLink) {
        services_.queryLink->InitQueryInput(input);
    }
    // The code and the mode apply only while the trades page is showing; from another page these
    // fields keep what InitQueryInput put there.
    if (currentIndex() == PageQueryBusiness) {
        const QString code = business_->CodeFilter();
        if (!code.isEmpty()) {
            WriteText(input.contractCode, code.left(kCodeFilterLength));
        }
        input.queryMode = static_cast<std::int32_t>(business_->QueryMode());
    }
    WriteText(input.positionStr, position.left(kPositionLength));
    Send(ServerFunction::QueryTrades, input);
}

void TradeQueryPages::QueryFundFlow(const QString& position) {
    QueryInput input{};
    if (services_.queryLink) {
        services_.queryLink->InitQueryInput(input);
    }
    WriteText(input.positionStr, position.left(kPositionLength));
    Send(ServerFunction::QueryFundFlow, input);
}

void TradeQueryPages::QueryFund() {
    QueryInput input{};
    if (services_.queryLink) {
        services_.queryLink->InitQueryInput(input);
    }
    Send(ServerFunction::QueryFund, input);
}

// Asks the trade link for what the showing page displays. The order panel is laid out first, even
// with the link down; the early return then leaves the timer count and the guard's moment
// untouched, because nothing was asked.
void TradeQueryPages::RefreshCurrentPage() {
    const int page = currentIndex();
    if (services_.window) {
        services_.window->LayoutOrderPanelForPage(page);
    }
    if (!TradeLinkUp()) {
        return;
    }
    const bool lockHoldShowing = services_.lockHold && services_.lockHold->LockHoldShowing();
    // Records that the switch has already asked for the fund, so one refresh does not send that
    // query twice.
    bool fundAsked = false;
    switch (page) {
    case PageEntrust:
        QueryEntrusts(kFirstPage);
        // The entrust page also shows positions when its box is ticked. While the lock window is
        // showing, positions are not asked from here, nor for the position page below.
        if (entrust_->ShowHoldsTicked() && !lockHoldShowing) {
            QueryHolds(QString());
        }
        break;
    case PageQueryEntrust:
        QueryEntrusts(kFirstPage);
        break;
    case PageQueryBusiness:
        QueryTrades(kFirstPage);
        break;
    case PageQueryFund:
        QueryFund();
        fundAsked = true;
        break;
    case PageQueryHold:
        if (fundHold_) {
            QueryFund();
            fundAsked = true;
        }
        if (!lockHoldShowing) {
            QueryHolds(QString());
        }
        break;
    case PageQueryCurrent:
        QueryFundFlow(QStringLiteral("0"));
        break;
    case PageBankReq:
        if (services_.transferPage) {
            services_.transferPage->RefreshBankPage();
        }
        break;
    case PageBatch:
    case PageServerCondition:
    case PageLoseGet:
        if (services_.libraries) {
            services_.libraries->RefreshLibraryPage(page);
        }
        break;
    // The parked-order, bill and condition pages have no query of their own, but the steps after
    // the switch still run for them.
    default:
        break;
    }
    // The profit library works on fund data, so with it loaded each refresh asks for the fund,
    // whichever page is showing.
    if (!fundAsked && ProfitPluginLoaded()) {
        QueryFund();
    }
    // The automatic refresh counts from zero again, so it does not follow right after one the user
    // asked for.
    refreshTimerCount_ = 0;
    guard_.RefreshDone();
}

// The entry for refresh commands. Only a key press is held to the 100 ms guard; menu, button and
// timer pass false. In agent mode no query is sent, so the guard's moment does not move.
void TradeQueryPages::mnuFlashClick(bool fromShortcut) {
    if (fromShortcut && !guard_.AllowGuardedRefresh()) {
        return;
    }
    if (services_.window && services_.window->AgentModeOn()) {
        services_.window->ClearPluginEntry();
        return;
    }
    RefreshCurrentPage();
}

void TradeQueryPages::btnRefreshClick() {
    // Tested here as well as in RefreshCurrentPage because in agent mode the call would clear the
    // plug-in's entry without reaching that second test.
    if (TradeLinkUp()) {
        mniNRefreshClick();
    }
}

void TradeQueryPages::mniNRefreshClick() {
    // With the agent window selected mnuFlashClick hands the refresh to the plug-in.
    mnuFlashClick(false);
}

void TradeQueryPages::tmrRefreshTimer() {
    // Counts before comparing, so the refresh comes on the tick numbered kRefreshTicks after the
    // last one.
    if (++refreshTimerCount_ >= kRefreshTicks) {
        // Reset here too, since btnRefreshClick does nothing while the link is down; the next
        // attempt then waits a full round.
        refreshTimerCount_ = 0;
        btnRefreshClick();
    }
}

// Handles the page shortcuts: shows the page, puts the cursor where work goes on, then refreshes.
// The steps depend on this order, because the refresh asks for whatever page is current.
void TradeQueryPages::mnuEntrustClick(int tag) {
    if (tag == kClearEntryTag) {
        if (services_.gridOrders) {
            services_.gridOrders->ClearOrderEntry();
        }
        return;
    }
    if (tag < 0 || tag >= static_cast<int>(std::size(kShortcutPages))) {
        return;
    }
    // Without the transfer right, or without the service, the page stays as it is, yet the refresh
    // at the end still runs for the page showing.
    if (tag != kBankShortcutTag ||
        (services_.transferPage && services_.transferPage->BankTransferRight())) {
        ShowPage(kShortcutPages[tag]);
        // The transfer is typed at once, as the key asked for it.
        if (tag == kBankShortcutTag) {
            services_.transferPage->FocusBankPage();
        } else {
            FocusPageGrid(kShortcutPages[tag]);
        }
    }
    // ShowPage suppressed the tab's own refresh, so it is asked for here, under the guard. A page
    // key 40 ms after a finished refresh still switches the page, but brings the message instead
    // of new data.
    mnuFlashClick(true);
}

// Gives the keyboard to the page's main grid and puts the cursor on its first order, so that keys
// act without a mouse click. Pages not listed, such as fund and bill, return without a focus
// change.
void TradeQueryPages::FocusPageGrid(int page) {
    const char* name = nullptr;
    switch (page) {
    case PageEntrust:
        name = "AdvGridEntrust";
        break;
    case PageQueryEntrust:
        name = "AdvGridQueryEntrust";
        break;
    case PageQueryBusiness:
        name = "AdvGridQueryBusin";
        break;
    case PageQueryHold:
        name = "AdvGridQueryHold";
        break;
    default:
        return;
    }
    StringGrid* grid = TradeGrid(QLatin1String(name));
    if (!grid || !grid->isVisible()) {
        return;
    }
    grid->setFocus(Qt::ShortcutFocusReason);
    // Row 1 is the first order, as row 0 holds the header.
    grid->setCurrentCell(grid->currentColumn(), 1);
    // The cursor on an order makes it the one Delete and "=" act on, as a click does; the
    // page's first refresh may bring the orders only now.
    interaction_.RowChanging(grid, 1, false);
    // Three outcomes: null means the grid keeps no selection and there is nothing to wait for; an
    // empty list means no order was there yet, so the grid is remembered until it is filled;
    // otherwise the order is chosen already.
    const QStringList* selection = interaction_.SelectionShownIn(grid);
    cursorWaits_ = selection && selection->isEmpty() ? grid : nullptr;
}

// Finishes what FocusPageGrid began on a grid that was still empty. It runs on each data change
// and keeps waiting until a change yields a selected order.
void TradeQueryPages::MarkCursorOrderOnceFilled(StringGrid* grid) {
    if (cursorWaits_ != grid) {
        return;
    }
    // Once the user has gone to another control, choosing an order for them would be a surprise,
    // so the wait ends. The window's focus widget is asked because it stays the same while another
    // application is in front.
    if (grid->window()->focusWidget() != grid) {
        cursorWaits_ = nullptr;
        return;
    }
    // Uses the current row and not row 1, since the cursor may have moved while the orders were on
    // their way.
    interaction_.RowChanging(grid, grid->currentRow(), false);
    const QStringList* selection = interaction_.SelectionShownIn(grid);
    if (!selection || !selection->isEmpty()) {
        cursorWaits_ = nullptr;
    }
}

void TradeQueryPages::mniNExportDataClick(StringGrid* grid) {
    const int result = commGrid_.ExportToCsv(grid);
    // Zero ends without a message; a negative result reports failure and a positive one success,
    // so -1 shows the error and 1 the confirmation.
    if (result == 0) {
        return;
    }
    const bool failed = result < 0;
    MessageBoxService::current().show(
        this, TradeMessage(failed ? "数据导出失败！" : "数据导出成功！"), TradeMessage("系统提示"),
        MessageButtons::Ok, failed ? MessageIcon::Error : MessageIcon::Information);
}
