/*
 * Builds the tabbed trade pages and sends their queries through the callbacks in services_. The
 * widget is itself the host of commGrid_ and interaction_, so keys and clicks in a grid come back
 * to its own query methods, and answers reach the grids by object name through FillTradeGrid.
 * Shortcuts, the timer and the tick boxes lead to RefreshCurrentPage, which chooses the queries by
 * the current tab. Parked orders live in a file: the grid is only a view of it and is rebuilt
 * after the file changes.
 */
#include "TradeQueryPages.h"

#include <QAction>
#include <QCheckBox>
#include <QDateTime>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include "ArbitOrderInput.h"
#include "ClockService.h"
#include "ControlTag.h"
#include "FixedText.h"
#include "MessageBoxService.h"
#include "OrderInput.h"
#include "QueryInput.h"
#include "StringGrid.h"
#include "TBusinessToolKit.h"
#include "TradeGridColumnMaps.h"
#include "uTranslation.h"

namespace {

const QString kAllStatuses = QStringLiteral("0123456789CD");
// A subset of kAllStatuses, sent instead of it when only cancelable orders are wanted.
const QString kCancelableStatuses = QStringLiteral("027CD");
const QString kFirstPage = QStringLiteral("99999999");
constexpr int kCodeFilterLength = 7;
constexpr int kPositionLength = 128;

// The size is deduced from the array, so the field must be a real char array and not a pointer.
// The text is passed on as UTF-8.
template <std::size_t N> void WriteText(char (&field)[N], const QString& text) {
    FixedText::write(field, text.toStdString());
}

// The box has no parent yet. It gets one when its bar is added to a page's layout, and from then
// on findChild can reach it and the page owns it.
QCheckBox* AddCheckBox(QLayout* layout, const char* name, const char* caption) {
    auto* box = new QCheckBox(QString::fromUtf8(caption));
    box->setObjectName(QString::fromLatin1(name));
    layout->addWidget(box);
    return box;
}

QPushButton* AddButton(QLayout* layout, const char* name, const char* caption) {
    auto* button = new QPushButton(QString::fromUtf8(caption));
    button->setObjectName(QString::fromLatin1(name));
    layout->addWidget(button);
    return button;
}

bool CtrlHeld() {
    return QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier);
}

QString Message(const char* text) {
    return TransText(QString::fromUtf8(text), '0');
}

// The page of each shortcut Tag 0-7.
constexpr int kShortcutPages[] = {
    TradeQueryPages::PageEntrust,       TradeQueryPages::PageQueryEntrust,
    TradeQueryPages::PageQueryBusiness, TradeQueryPages::PageQueryFund,
    TradeQueryPages::PageQueryHold,     TradeQueryPages::PageQueryCurrent,
    TradeQueryPages::PageBankReq,       TradeQueryPages::PageQueryBill,
};
// Index of PageBankReq in kShortcutPages; mnuEntrustClick asks for the transfer right at this tag.
constexpr int kBankShortcutTag = 6;
// One past the last index of kShortcutPages, so it can't be mistaken for a page.
constexpr int kClearEntryTag = 8;

} // namespace

TradeQueryPages::TradeQueryPages(Services services, QWidget* parent)
    : QTabWidget(parent), services_(std::move(services)), commGrid_(*this), guard_(this),
      interaction_(*this, guard_) {
    setObjectName(QStringLiteral("pgcTrade"));
    // The order here fixes the tab indexes. It must agree with the Page constants used to index
    // pages below and with the bare numbers in TradeGridInteraction, where 4 is the position page
    // and 6 the fund flow page. A tab put in the middle would shift them all.
    const struct {
        const char* name;
        const char* caption;
    } kPages[] = {
        {"tsEntrust", "F3委托挂单"},        {"tsQueryEntrust", "F4委托查询"},
        {"tsQueryBusiness", "F6成交查询"},  {"tsQueryFund", "资金查询"},
        {"tsQueryHold", "F7资金/持仓查询"}, {"tsPreEntrust", "预埋挂单"},
        {"tsQueryCurrent", "F8流水查询"},  {"tsBankReq", "F9银期转账"},
        {"tsQueryBill", "结算单查询"},      {"tsCondition", "条件/止损(盈)单"},
        {"tsBatch", "批量下单"},            {"tsServerCondition", "条件单 "},
        {"tsLoseGet", "止损盈单"},
    };
    std::vector<QWidget*> pages;
    for (const auto& page : kPages) {
        auto* widget = new QWidget;
        widget->setObjectName(QString::fromLatin1(page.name));
        auto* layout = new QVBoxLayout(widget);
        layout->setContentsMargins(0, 0, 0, 0);
        addTab(widget, QString::fromUtf8(page.caption));
        pages.push_back(widget);
    }
    // Hiding a tab keeps its index, so the numbers of the other pages don't move.
    setTabVisible(PageServerCondition, false);
    setTabVisible(PageLoseGet, false);

    auto* entrustBar = new QHBoxLayout;
    chkShowCanWithdraw_ = AddCheckBox(entrustBar, "chkShowCanWithdraw", "显示可撤");
    chkShowHold_ = AddCheckBox(entrustBar, "chkShowHold", "显示持仓");
    static_cast<QVBoxLayout*>(pages[PageEntrust]->layout())->addLayout(entrustBar);
    // The result is dereferenced without a test, so the layout numbers used in this constructor
    // must be ones that TradeGridLayoutFor knows.
    AddGrid(pages[PageEntrust], *TradeGridLayoutFor(1504));
    AddGrid(pages[PageEntrust], *TradeGridLayoutFor(150301));

    auto* queryBar = new QHBoxLayout;
    edtQueryEntrustCode_ = new QLineEdit;
    edtQueryEntrustCode_->setObjectName(QStringLiteral("edtQueryEntrustCode"));
    queryBar->addWidget(edtQueryEntrustCode_);
    CheckBoxHideWitdrw_ = AddCheckBox(queryBar, "CheckBoxHideWitdrw", "隐藏撤消");
    CheckBoxHideBusin_ = AddCheckBox(queryBar, "CheckBoxHideBusin", "隐藏已成");
    static_cast<QVBoxLayout*>(pages[PageQueryEntrust]->layout())->addLayout(queryBar);
    AddGrid(pages[PageQueryEntrust], *TradeGridLayoutFor(0));
    auto* totals = new QHBoxLayout;
    for (const char* name : {"lblcount", "lblEntrustHand", "lblBusinessHand"}) {
        auto* label = new QLabel;
        label->setObjectName(QString::fromLatin1(name));
        totals->addWidget(label);
    }
    static_cast<QVBoxLayout*>(pages[PageQueryEntrust]->layout())->addLayout(totals);

    auto* busiBar = new QHBoxLayout;
    edtQueryBusiCode_ = new QLineEdit;
    edtQueryBusiCode_->setObjectName(QStringLiteral("edtQueryBusiCode"));
    busiBar->addWidget(edtQueryBusiCode_);
    const struct {
        const char* name;
        const char* caption;
    } kModes[] = {{"rbBusinDetail", "分笔成交明细"},
                  {"rbBusinEntrust", "按委托汇总"},
                  {"rbBusinPrice", "按成交价位汇总"},
                  {"rbBusinCode", "按合约汇总"}};
    // The position of a button in businessModes_ is the queryMode that QueryTrades sends: 0 for
    // single trades, 1 by order, 2 by price and 3 by contract. Reordering the list changes the
    // requests.
    for (const auto& mode : kModes) {
        auto* button = new QRadioButton(QString::fromUtf8(mode.caption));
        button->setObjectName(QString::fromLatin1(mode.name));
        busiBar->addWidget(button);
        businessModes_.push_back(button);
    }
    businessModes_.front()->setChecked(true);
    static_cast<QVBoxLayout*>(pages[PageQueryBusiness]->layout())->addLayout(busiBar);
    AddGrid(pages[PageQueryBusiness], *TradeGridLayoutFor(1506));
    auto* dealTotals = new QHBoxLayout;
    for (const char* name :
         {"lblTotalBusin", "lblZZBusin", "lblDLBusin", "lblSHBusin", "lblZJBusin"}) {
        auto* label = new QLabel;
        label->setObjectName(QString::fromLatin1(name));
        dealTotals->addWidget(label);
    }
    static_cast<QVBoxLayout*>(pages[PageQueryBusiness]->layout())->addLayout(dealTotals);

    // Built by hand and not through AddGrid, so this grid gets no paging keys, no selection
    // handling and no sort arrow.
    auto* fundGrid = new StringGrid;
    fundGrid->setObjectName(QStringLiteral("AdvGridQueryFund"));
    for (int column = 0; column < 4; ++column) {
        GridColumn fundColumn;
        fundColumn.width = column % 2 == 0 ? 110 : 120;
        fundGrid->addColumn(fundColumn);
    }
    fundGrid->setRowCount(7);
    pages[PageQueryFund]->layout()->addWidget(fundGrid);
    commGrid_.InitFundGrid(fundGrid, {false, true, true, true, false});
    // The handler reads invertedRiskRatio_ through this each time a cell is painted, so a later
    // change needs no new handler. An invalid colour leaves the cell's style as it was.
    fundGrid->setCellColorHandler([this, fundGrid](int column, int row, GridCellStyle& style) {
        const QColor color =
            TradeGridPainting::FundCellColor(*fundGrid, invertedRiskRatio_, column, row);
        if (color.isValid()) {
            style.foreground = color;
        }
    });
    fundGrid->setDrawCellHandler(
        [this, fundGrid](QPainter& painter, const QRect& rect, int column, int row) {
            return TradeGridPainting::DrawFundCell(*fundGrid, profitLoss_, invertedRiskRatio_,
                                                   painter, rect, column, row);
        });

    auto* holdBar = new QHBoxLayout;
    chkQryHoldByAction_ = AddCheckBox(holdBar, "chkQryHoldByAction", "区分投机套保");
    chkShowTotalHolds_ = AddCheckBox(holdBar, "chkShowTotalHolds", "统计持仓信息");
    static_cast<QVBoxLayout*>(pages[PageQueryHold]->layout())->addLayout(holdBar);
    AddGrid(pages[PageQueryHold], *TradeGridLayoutFor(1503));
    // The clicked signal comes from the user and not from setChecked, so code that sets one of
    // these boxes must call the handler itself, as SetSubtotalsShown does.
    connect(chkShowTotalHolds_, &QCheckBox::clicked, this, [this] { chkShowTotalHoldsClick(); });
    connect(chkQryHoldByAction_, &QCheckBox::clicked, this, [this] { RefreshCurrentPage(); });
    connect(chkShowCanWithdraw_, &QCheckBox::clicked, this, [this] { mnuFlashClick(false); });

    AddGrid(pages[PageQueryCurrent], *TradeGridLayoutFor(404));
    BuildPreEntrustPage(pages[PagePreEntrust]);
    BuildShortcuts();
    // Connected last on purpose: adding the first tab already emits currentChanged, and a refresh
    // at that point would use widgets that don't exist yet.
    connect(this, &QTabWidget::currentChanged, this, [this] {
        if (!showingPage_) {
            RefreshCurrentPage();
        }
    });
}

TradeQueryPages::~TradeQueryPages() = default;

// The page must already have a layout. The name has to be set before HookGridEvents, which chooses
// the colour handler by it.
StringGrid* TradeQueryPages::AddGrid(QWidget* page, const TradeGridLayout& layout) {
    auto* grid = new StringGrid;
    grid->setObjectName(QString::fromUtf8(layout.gridName));
    AddTradeGridColumns(*grid, layout);
    page->layout()->addWidget(grid);
    HookGridEvents(grid);
    return grid;
}

void TradeQueryPages::HookGridEvents(StringGrid* grid) {
    const QString name = grid->objectName();
    // KeyDown compares with codes such as 33 for page up, which differ from Qt's key values, so
    // the key is converted first.
    grid->setKeyDownHandler([this, grid](int key, Qt::KeyboardModifiers) {
        return interaction_.KeyDown(grid, TradeGridInteraction::KeyCode(key));
    });
    connect(grid, &StringGrid::clickCell, this, [this, grid](int column, int row) {
        interaction_.ClickCell(grid, column, row, CtrlHeld());
    });
    connect(grid, &StringGrid::rightClickCell, this,
            [this, grid](int, int row) { interaction_.RightClickCell(grid, row); });
    connect(grid, &StringGrid::rowChanging, this, [this, grid](int, int newRow) {
        interaction_.RowChanging(grid, newRow, CtrlHeld());
    });
    grid->setDrawCellHandler([this, grid](QPainter& painter, const QRect& rect, int column,
                                          int row) {
        if (row == 0) {
            // StateFor goes by the active page, so the arrow follows the sort state of the page on
            // show. After the third click on a header the column still matches and the direction
            // passed on is 0.
            const TradeGridInteraction::SortState* state = interaction_.StateFor(grid);
            if (state && state->column == column) {
                TradeGridPainting::DrawSortArrow(painter, rect, grid->headerText(column),
                                                 state->direction);
            }
        }
        return false;
    });
    // Both position grids use the profit and loss colours and the fund flow grid is banded. The
    // grids left over, the parked orders among them, fall to the last branch, which reads the
    // current tab while painting.
    if (name == QLatin1String("AdvGridQueryHold") || name == QLatin1String("AdvGridQueryHoldF")) {
        grid->setCellColorHandler([this, grid](int column, int row, GridCellStyle& style) {
            TradeGridPainting::GetHoldCellColor(*grid, profitLoss_, column, row, style);
        });
    } else if (name == QLatin1String("AdvGridQueryCurrent")) {
        grid->setCellColorHandler([grid](int column, int row, GridCellStyle& style) {
            TradeGridPainting::GetBandedCellColor(*grid, column, row, style);
        });
    } else {
        grid->setCellColorHandler([this, grid](int column, int row, GridCellStyle& style) {
            TradeGridPainting::GetEntrustCellColor(*grid, currentIndex(), statusColors_,
                                                   interaction_.SelectionShownIn(grid), column,
                                                   row, style);
        });
    }
}

void TradeQueryPages::BuildPreEntrustPage(QWidget* page) {
    auto* bar = new QHBoxLayout;
    chkSelectAll_ = AddCheckBox(bar, "chkSelectAll", "全选");
    QPushButton* remove = AddButton(bar, "btnDeletePreEntrust", "删除选中");
    btnSendPreEntrust_ = AddButton(bar, "btnSendPreEntrust", "发送选中");
    bar->addStretch();
    static_cast<QVBoxLayout*>(page->layout())->addLayout(bar);
    // The parked order methods use this pointer without a test, so the page has to be built before
    // any of them runs.
    AdvGridPreEntrust_ = AddGrid(page, PreEntrustGridLayout());
    connect(chkSelectAll_, &QCheckBox::clicked, this, [this] { chkSelectAllClick(); });
    connect(remove, &QPushButton::clicked, this, [this] { btnDeletePreEntrustClick(); });
    connect(btnSendPreEntrust_, &QPushButton::clicked, this, [this] { btnSendPreEntrustClick(); });
}

// Tag -1 stands for a plain refresh and is not stored on the action. Tags 0 to 7 index
// kShortcutPages, and kClearEntryTag empties the order entry.
void TradeQueryPages::BuildShortcuts() {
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
        // Key_unknown marks an entry without a key of its own, here the fund query.
        if (item.key != Qt::Key_unknown) {
            action->setShortcut(QKeySequence(item.key));
        }
        action->setVisible(false);
        // Copied so that the lambda holds its own value; kItems is gone once this method returns.
        const int tag = item.tag;
        if (tag < 0) {
            connect(action, &QAction::triggered, this, [this] { mnuFlashClick(true); });
        } else {
            ControlTag::setTag(action, tag);
            connect(action, &QAction::triggered, this, [this, tag] { mnuEntrustClick(tag); });
        }
        shortcutActions_ << action;
    }
}

// setCurrentIndex emits currentChanged before it returns, and the flag stops that signal from
// refreshing. The caller decides about the refresh, so a shortcut doesn't send its queries twice.
void TradeQueryPages::ShowPage(int index) {
    showingPage_ = true;
    setCurrentIndex(index);
    showingPage_ = false;
}

void TradeQueryPages::SetProfitLossColors(int profit, int lose) {
    // The colour handlers read this member while painting, so the grids need not be hooked again.
    profitLoss_ = {profit, lose};
    update();
}

void TradeQueryPages::SetAccountFolder(const QString& folder) {
    commGrid_.AccountFolder = folder;
}

// Searches the whole widget tree and gives null for an unknown name, so callers must test the
// result.
StringGrid* TradeQueryPages::TradeGrid(const QString& name) const {
    return findChild<StringGrid*>(name);
}

QLabel* TradeQueryPages::TradeLabel(const QString& name) const {
    return findChild<QLabel*>(name);
}

// The state may belong to another grid name than the one being sorted. An unknown name creates a
// fresh state with column -1, which SortGrid ignores.
void TradeQueryPages::SortGrid(StringGrid* grid, const QString& stateOf) {
    interaction_.SortGrid(grid, interaction_.StateOf(stateOf));
}

void TradeQueryPages::AppLog(const QString& line) {
    if (services_.appLog) {
        services_.appLog(line);
    }
}

bool TradeQueryPages::TradeLinkUp() const {
    // A missing callback counts as a broken link, so RefreshCurrentPage sends no queries then.
    return services_.tradeLinkUp && services_.tradeLinkUp();
}

bool TradeQueryPages::ShowHoldsTicked() const {
    return chkShowHold_->isChecked();
}

void TradeQueryPages::WithdrawSelected() {
    if (services_.withdrawSelected) {
        services_.withdrawSelected();
    }
}

bool TradeQueryPages::SubtotalsShown() const {
    return chkShowTotalHolds_->isChecked();
}

// setChecked doesn't emit clicked, so the handler is called directly.
// TradeGridInteraction::SortGrid relies on the rows being changed before this returns.
void TradeQueryPages::SetSubtotalsShown(bool shown) {
    chkShowTotalHolds_->setChecked(shown);
    chkShowTotalHoldsClick();
}

void TradeQueryPages::chkShowTotalHoldsClick() {
    commGrid_.ShowHoldSubtotals = chkShowTotalHolds_->isChecked();
    for (const char* name : {"AdvGridQueryHold", "AdvGridQueryHoldF"}) {
        StringGrid* grid = TradeGrid(QString::fromLatin1(name));
        if (!grid) {
            continue;
        }
        // Row counts include the header, so one data row is enough to add subtotals, while
        // removing them needs at least three. The box acts on both position grids, whichever page
        // is open.
        if (commGrid_.ShowHoldSubtotals && grid->rowCount() > 1) {
            commGrid_.AddHoldSubtotals(grid);
        } else if (!commGrid_.ShowHoldSubtotals && grid->rowCount() > 3) {
            commGrid_.RemoveHoldSubtotals(grid);
        }
    }
}

IQueryAnswerHost::PageState TradeQueryPages::TradePageState() const {
    PageState state;
    state.activeTradePage = currentIndex();
    state.showHoldsTicked = chkShowHold_->isChecked();
    state.fundHoldOption = fundHold_;
    return state;
}

void TradeQueryPages::FillTradeGrid(const std::string& gridName, TBizUnpacker& reader, int layout) {
    // An answer for a grid that doesn't exist is dropped without reading from the reader.
    if (StringGrid* grid = TradeGrid(QString::fromStdString(gridName))) {
        commGrid_.FillFromAnswer(grid, reader, layout);
    }
}

void TradeQueryPages::Send(int function, QueryInput& input) {
    if (services_.send) {
        services_.send(function, input);
    }
}

void TradeQueryPages::QueryEntrusts(const QString& position) {
    QueryInput input{};
    // Runs before the fields below are written, so its defaults can't overwrite them. The other
    // query methods keep the same order.
    if (services_.initQueryInput) {
        services_.initQueryInput(input);
    }
    // Starts from all statuses and takes characters out. With withdrawn orders hidden
    // "0123456789CD" becomes "012345789CD", and with filled ones hidden too it becomes
    // "01234579CD".
    QString filter = kAllStatuses;
    if (currentIndex() == PageQueryEntrust) {
        if (CheckBoxHideWitdrw_->isChecked()) {
            filter.remove(QLatin1Char('6'));
        }
        if (CheckBoxHideBusin_->isChecked()) {
            filter.remove(QLatin1Char('8'));
        }
        const QString code = edtQueryEntrustCode_->text().trimmed();
        // With an empty box contractCode keeps whatever initQueryInput put there.
        if (!code.isEmpty()) {
            WriteText(input.contractCode, code.left(kCodeFilterLength));
        }
    } else if (currentIndex() == PageEntrust && chkShowCanWithdraw_->isChecked()) {
        // On the first page the tick box replaces the whole filter; the code and hide boxes of the
        // query page play no part here.
        filter = kCancelableStatuses;
    }
    WriteText(input.statusFilter, filter);
    // Either kFirstPage from a refresh or the hint of a grid when KeyDown asks for the next page,
    // cut to 128 characters.
    WriteText(input.positionStr, position.left(kPositionLength));
    Send(1504, input);
}

// An empty position asks for the first page here, unlike the order and trade queries, which start
// from kFirstPage.
void TradeQueryPages::QueryHolds(const QString& position) {
    QueryInput input{};
    if (services_.initQueryInput) {
        services_.initQueryInput(input);
    }
    WriteText(input.positionStr, position.left(kPositionLength));
    input.actionIn = chkQryHoldByAction_->isChecked() ? 1 : 0;
    Send(1503, input);
}

void TradeQueryPages::QueryTrades(const QString& position) {
    QueryInput input{};
    if (services_.initQueryInput) {
        services_.initQueryInput(input);
    }
    // The code and grouping choices count only while the trade page is open; elsewhere the values
    // from initQueryInput go out.
    if (currentIndex() == PageQueryBusiness) {
        const QString code = edtQueryBusiCode_->text().trimmed();
        if (!code.isEmpty()) {
            WriteText(input.contractCode, code.left(kCodeFilterLength));
        }
        for (std::size_t mode = 0; mode < businessModes_.size(); ++mode) {
            if (businessModes_[mode]->isChecked()) {
                input.queryMode = static_cast<std::int32_t>(mode);
                break;
            }
        }
    }
    WriteText(input.positionStr, position.left(kPositionLength));
    Send(1506, input);
}

// The first page has position "0" in this query.
void TradeQueryPages::QueryFundFlow(const QString& position) {
    QueryInput input{};
    if (services_.initQueryInput) {
        services_.initQueryInput(input);
    }
    WriteText(input.positionStr, position.left(kPositionLength));
    Send(404, input);
}

void TradeQueryPages::QueryFund() {
    QueryInput input{};
    if (services_.initQueryInput) {
        services_.initQueryInput(input);
    }
    Send(1508, input);
}

void TradeQueryPages::RefreshCurrentPage() {
    const int page = currentIndex();
    if (services_.layoutOrderPanel) {
        // Done before the link test, so the order panel fits the page even while the server can't
        // be reached.
        services_.layoutOrderPanel(page);
    }
    if (!TradeLinkUp()) {
        return;
    }
    const bool lockHoldShowing = services_.lockHoldShowing && services_.lockHoldShowing();
    // Remembers that the page has already asked for the funds, so the profit plug-in's request
    // below doesn't send the same query again.
    bool fundAsked = false;
    switch (page) {
    case PageEntrust:
        QueryEntrusts(kFirstPage);
        // Positions are asked for only if their grid is ticked, and not while lockHoldShowing
        // reports true.
        if (chkShowHold_->isChecked() && !lockHoldShowing) {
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
        if (services_.refreshBankPage) {
            services_.refreshBankPage();
        }
        break;
    case PageBatch:
    case PageServerCondition:
    case PageLoseGet:
        if (services_.refreshLibraryPage) {
            services_.refreshLibraryPage(page);
        }
        break;
    // Pages such as the parked orders send no query of their own, but the fund query below may
    // still go out for them.
    default:
        break;
    }
    // With the profit plug-in loaded, the funds are refreshed along with whichever page is open.
    if (!fundAsked && ProfitPluginLoaded()) {
        QueryFund();
    }
    // A refresh by hand starts the timer's count again, so an automatic one doesn't follow right
    // after it. With the link down this point isn't reached and the count runs on.
    refreshTimerCount_ = 0;
    guard_.RefreshDone();
}

// Shortcuts pass true and must get past the guard. The timer and the tick boxes pass false and
// skip it.
void TradeQueryPages::mnuFlashClick(bool fromShortcut) {
    if (fromShortcut && !guard_.AllowGuardedRefresh()) {
        return;
    }
    // While the combined trade window is selected the plug-in refreshes in place of these pages.
    // The link isn't tested on this path.
    if (services_.combineTradeSelected && services_.combineTradeSelected()) {
        if (services_.pluginRefresh) {
            services_.pluginRefresh();
        }
        return;
    }
    RefreshCurrentPage();
}

void TradeQueryPages::btnRefreshClick() {
    if (TradeLinkUp()) {
        mniNRefreshClick();
    }
}

void TradeQueryPages::mniNRefreshClick() {
    // With the agent window selected mnuFlashClick hands the refresh to the plug-in.
    mnuFlashClick(false);
}

void TradeQueryPages::tmrRefreshTimer() {
    // The refresh comes on tick number kRefreshTicks since the last reset. The count is cleared
    // here as well because btnRefreshClick may return without reaching RefreshCurrentPage.
    if (++refreshTimerCount_ >= kRefreshTicks) {
        refreshTimerCount_ = 0;
        btnRefreshClick();
    }
}

void TradeQueryPages::mnuEntrustClick(int tag) {
    if (tag == kClearEntryTag) {
        if (services_.clearOrderEntry) {
            services_.clearOrderEntry();
        }
        return;
    }
    if (tag < 0 || tag >= static_cast<int>(std::size(kShortcutPages))) {
        return;
    }
    // Without the transfer right the bank tag leaves the open page in place, and the refresh below
    // then applies to that page.
    if (tag != kBankShortcutTag ||
        (services_.hasBankTransferRight && services_.hasBankTransferRight())) {
        ShowPage(kShortcutPages[tag]);
    }
    // ShowPage has suppressed the refresh of the tab change, so this is the only one. The guard
    // may refuse it, and the page has changed all the same.
    mnuFlashClick(true);
}

// Looks only at the contract code in the last row, so a grid left with one blank row counts as
// empty.
bool TradeQueryPages::PreEntrustHasEntries() const {
    const int code = AdvGridPreEntrust_->columnByName(QStringLiteral("ContractCode"));
    return !AdvGridPreEntrust_->cell(code, AdvGridPreEntrust_->rowCount() - 1).isEmpty();
}

QList<int> TradeQueryPages::CheckedPreEntrustRows() const {
    QList<int> rows;
    if (!PreEntrustHasEntries()) {
        return rows;
    }
    const int selected = AdvGridPreEntrust_->columnByName(QStringLiteral("Selected"));
    // Collected from the bottom up: with rows 1, 3 and 4 ticked the list is 4, 3, 1, and parked
    // orders are sent in that order.
    for (int row = AdvGridPreEntrust_->rowCount() - 1; row >= 1; --row) {
        if (AdvGridPreEntrust_->isChecked(selected, row)) {
            rows << row;
        }
    }
    return rows;
}

void TradeQueryPages::PreEntrustList() {
    commGrid_.PreEntrustList(AdvGridPreEntrust_);
}

bool TradeQueryPages::ParkOrder(const OrderInput& order) {
    const QString time = ClockService::current().now().toString(QStringLiteral("HH:mm:ss"));
    // An empty result means nothing was stored; the grid and the open page then stay as they are.
    if (TBusinessToolKit::AddPreEntrust(commGrid_.PreEntrustFile(), order, time.toStdString())
            .empty()) {
        return false;
    }
    PreEntrustList();
    // The rebuilt rows need their ticks set again to match the select-all box, so this has to come
    // after PreEntrustList.
    chkSelectAllClick();
    ShowPage(PagePreEntrust);
    return true;
}

void TradeQueryPages::chkSelectAllClick() {
    if (!PreEntrustHasEntries()) {
        return;
    }
    const int selected = AdvGridPreEntrust_->columnByName(QStringLiteral("Selected"));
    for (int row = 1; row < AdvGridPreEntrust_->rowCount(); ++row) {
        AdvGridPreEntrust_->setChecked(selected, row, chkSelectAll_->isChecked());
    }
}

void TradeQueryPages::btnDeletePreEntrustClick() {
    if (MessageBoxService::current().show(this, Message("即将删除所选的预埋记录，确实要继续吗？"),
                                          Message("删除确认"), MessageButtons::YesNo,
                                          MessageIcon::Question) == MessageResult::No) {
        return;
    }
    const int number = AdvGridPreEntrust_->columnByName(QStringLiteral("PreEntrustNo"));
    // Only the file changes inside the loop. The grid is rebuilt afterwards, so the collected row
    // numbers stay valid throughout.
    for (const int row : CheckedPreEntrustRows()) {
        TBusinessToolKit::SetPreEntrustStatus(
            commGrid_.PreEntrustFile(), AdvGridPreEntrust_->cell(number, row).toStdString(), -1);
    }
    PreEntrustList();
    // Clears the box without emitting clicked, so chkSelectAllClick doesn't run.
    chkSelectAll_->setChecked(false);
}

void TradeQueryPages::btnSendPreEntrustClick() {
    if (!TradeLinkUp()) {
        MessageBoxService::current().show(this, Message("交易服务器断开连接，请稍候重试！"),
                                          Message("操作提示"), MessageButtons::Ok,
                                          MessageIcon::Warning);
        return;
    }
    // Off while the orders go out, so a second click can't send them again. The scope guard turns
    // the button back on at each exit, including the early return below.
    btnSendPreEntrust_->setEnabled(false);
    const auto enableAgain = qScopeGuard([this] { btnSendPreEntrust_->setEnabled(true); });
    if (services_.billUnconfirmed && services_.billUnconfirmed()) {
        if (services_.showErrorLine) {
            services_.showErrorLine(Message("帐单尚未确认！"));
        }
        return;
    }
    const QString file = commGrid_.PreEntrustFile();
    const int number = AdvGridPreEntrust_->columnByName(QStringLiteral("PreEntrustNo"));
    const int kp = AdvGridPreEntrust_->columnByName(QStringLiteral("EntrustKP"));
    for (const int row : CheckedPreEntrustRows()) {
        const std::string id = AdvGridPreEntrust_->cell(number, row).toStdString();
        // Fresh for each row, so nothing from the previous order is carried into the next one.
        OrderInput order{};
        ArbitOrderInput arbitOrder{};
        if (!TBusinessToolKit::ReadPreEntrust(file, id, order, arbitOrder)) {
            // An entry that can't be read is skipped and keeps its status; the remaining rows are
            // still sent.
            continue;
        }
        // A plus sign in the EntrustKP cell is the only mark of a split order; it is taken from
        // the grid and not from the stored record.
        const bool split = AdvGridPreEntrust_->cell(kp, row).contains(QLatin1Char('+'));
        if (services_.sendParkedOrder && services_.sendParkedOrder(order, arbitOrder, split)) {
            // The status changes only once sendParkedOrder has returned true, so a refused order
            // stays parked and can be sent again.
            TBusinessToolKit::SetPreEntrustStatus(file, id, -1);
        }
    }
    PreEntrustList();
    chkSelectAll_->setChecked(false);
}

void TradeQueryPages::mniNExportDataClick(StringGrid* grid) {
    const int result = commGrid_.ExportToCsv(grid);
    // Zero ends without a message, a negative result is reported as a failure and a positive one
    // as success.
    if (result == 0) {
        return;
    }
    const bool failed = result < 0;
    MessageBoxService::current().show(this, Message(failed ? "数据导出失败！" : "数据导出成功！"),
                                      Message("系统提示"), MessageButtons::Ok,
                                      failed ? MessageIcon::Error : MessageIcon::Information);
}
