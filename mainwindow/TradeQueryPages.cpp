#include "TradeQueryPages.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "FixedText.h"
#include "QueryInput.h"
#include "StringGrid.h"
#include "TradeGridColumnMaps.h"

namespace {

const QString kAllStatuses = QStringLiteral("0123456789CD");
const QString kCancelableStatuses = QStringLiteral("027CD");
const QString kFirstPage = QStringLiteral("99999999");
constexpr int kCodeFilterLength = 7;
constexpr int kPositionLength = 128;

template <std::size_t N> void WriteText(char (&field)[N], const QString& text) {
    FixedText::write(field, text.toStdString());
}

QCheckBox* AddCheckBox(QLayout* layout, const char* name, const char* caption) {
    auto* box = new QCheckBox(QString::fromUtf8(caption));
    box->setObjectName(QString::fromLatin1(name));
    layout->addWidget(box);
    return box;
}

} // namespace

TradeQueryPages::TradeQueryPages(Services services, QWidget* parent)
    : QTabWidget(parent), services_(std::move(services)), commGrid_(*this), guard_(this),
      interaction_(*this, guard_) {
    setObjectName(QStringLiteral("pgcTrade"));
    const struct {
        const char* name;
        const char* caption;
    } kPages[] = {
        {"tsEntrust", "F3委托挂单"},        {"tsQueryEntrust", "F4委托查询"},
        {"tsQueryBusiness", "F6成交查询"},  {"tsQueryFund", "资金查询"},
        {"tsQueryHold", "F7资金/持仓查询"}, {"tsPreEntrust", "预埋挂单"},
        {"tsQueryCurrent", "F8流水查询"},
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

    auto* entrustBar = new QHBoxLayout;
    chkShowCanWithdraw_ = AddCheckBox(entrustBar, "chkShowCanWithdraw", "显示可撤");
    chkShowHold_ = AddCheckBox(entrustBar, "chkShowHold", "显示持仓");
    static_cast<QVBoxLayout*>(pages[PageEntrust]->layout())->addLayout(entrustBar);
    AddGrid(pages[PageEntrust], 1504);
    AddGrid(pages[PageEntrust], 150301);

    auto* queryBar = new QHBoxLayout;
    edtQueryEntrustCode_ = new QLineEdit;
    edtQueryEntrustCode_->setObjectName(QStringLiteral("edtQueryEntrustCode"));
    queryBar->addWidget(edtQueryEntrustCode_);
    CheckBoxHideWitdrw_ = AddCheckBox(queryBar, "CheckBoxHideWitdrw", "隐藏撤消");
    CheckBoxHideBusin_ = AddCheckBox(queryBar, "CheckBoxHideBusin", "隐藏已成");
    static_cast<QVBoxLayout*>(pages[PageQueryEntrust]->layout())->addLayout(queryBar);
    AddGrid(pages[PageQueryEntrust], 0);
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
    for (const auto& mode : kModes) {
        auto* button = new QRadioButton(QString::fromUtf8(mode.caption));
        button->setObjectName(QString::fromLatin1(mode.name));
        busiBar->addWidget(button);
        businessModes_.push_back(button);
    }
    businessModes_.front()->setChecked(true);
    static_cast<QVBoxLayout*>(pages[PageQueryBusiness]->layout())->addLayout(busiBar);
    AddGrid(pages[PageQueryBusiness], 1506);
    auto* dealTotals = new QHBoxLayout;
    for (const char* name :
         {"lblTotalBusin", "lblZZBusin", "lblDLBusin", "lblSHBusin", "lblZJBusin"}) {
        auto* label = new QLabel;
        label->setObjectName(QString::fromLatin1(name));
        dealTotals->addWidget(label);
    }
    static_cast<QVBoxLayout*>(pages[PageQueryBusiness]->layout())->addLayout(dealTotals);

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

    auto* holdBar = new QHBoxLayout;
    chkQryHoldByAction_ = AddCheckBox(holdBar, "chkQryHoldByAction", "区分投机套保");
    chkShowTotalHolds_ = AddCheckBox(holdBar, "chkShowTotalHolds", "统计持仓信息");
    static_cast<QVBoxLayout*>(pages[PageQueryHold]->layout())->addLayout(holdBar);
    AddGrid(pages[PageQueryHold], 1503);
    connect(chkShowTotalHolds_, &QCheckBox::clicked, this, [this] { chkShowTotalHoldsClick(); });
    connect(chkQryHoldByAction_, &QCheckBox::clicked, this, [this] { RefreshCurrentPage(); });
    connect(chkShowCanWithdraw_, &QCheckBox::clicked, this, [this] { mnuFlashClick(false); });

    AddGrid(pages[PageQueryCurrent], 404);
    connect(this, &QTabWidget::currentChanged, this, [this] { RefreshCurrentPage(); });
}

TradeQueryPages::~TradeQueryPages() = default;

StringGrid* TradeQueryPages::AddGrid(QWidget* page, int layout) {
    const TradeGridLayout* map = TradeGridLayoutFor(layout);
    auto* grid = new StringGrid;
    grid->setObjectName(QString::fromUtf8(map->gridName));
    AddTradeGridColumns(*grid, *map);
    page->layout()->addWidget(grid);
    grid->setKeyDownHandler(
        [this, grid](int key, Qt::KeyboardModifiers) { return interaction_.KeyDown(grid, key); });
    connect(grid, &StringGrid::clickCell, this, [this, grid](int column, int row) {
        if (row == 0 && grid->rowCount() > 2) {
            interaction_.SortByColumn(grid, column);
        }
    });
    const int statusColumn = grid->columnByName(QStringLiteral("Status"));
    if (statusColumn >= 0 && (layout == 1504 || layout == 0)) {
        grid->setCellColorHandler(
            [this, grid, statusColumn](int column, int row, GridCellStyle& style) {
                if (column == statusColumn && row > 0) {
                    style.foreground = statusColors_.GetStatusColor(grid->cell(column, row));
                }
            });
    }
    return grid;
}

void TradeQueryPages::SetAccountFolder(const QString& folder) {
    commGrid_.AccountFolder = folder;
}

StringGrid* TradeQueryPages::TradeGrid(const QString& name) const {
    return findChild<StringGrid*>(name);
}

QLabel* TradeQueryPages::TradeLabel(const QString& name) const {
    return findChild<QLabel*>(name);
}

void TradeQueryPages::SortGrid(StringGrid* grid, const QString& stateOf) {
    interaction_.SortGrid(grid, interaction_.StateOf(stateOf));
}

void TradeQueryPages::AppLog(const QString& line) {
    if (services_.appLog) {
        services_.appLog(line);
    }
}

bool TradeQueryPages::TradeLinkUp() const {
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
    if (services_.initQueryInput) {
        services_.initQueryInput(input);
    }
    QString filter = kAllStatuses;
    if (currentIndex() == PageQueryEntrust) {
        if (CheckBoxHideWitdrw_->isChecked()) {
            filter.remove(QLatin1Char('6'));
        }
        if (CheckBoxHideBusin_->isChecked()) {
            filter.remove(QLatin1Char('8'));
        }
        const QString code = edtQueryEntrustCode_->text().trimmed();
        if (!code.isEmpty()) {
            WriteText(input.contractCode, code.left(kCodeFilterLength));
        }
    } else if (currentIndex() == PageEntrust && chkShowCanWithdraw_->isChecked()) {
        filter = kCancelableStatuses;
    }
    WriteText(input.statusFilter, filter);
    WriteText(input.positionStr, position.left(kPositionLength));
    Send(1504, input);
}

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
    if (!TradeLinkUp()) {
        return;
    }
    switch (currentIndex()) {
    case PageEntrust:
        QueryEntrusts(kFirstPage);
        if (chkShowHold_->isChecked()) {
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
        break;
    case PageQueryHold:
        if (fundHold_) {
            QueryFund();
        }
        QueryHolds(QString());
        break;
    case PageQueryCurrent:
        QueryFundFlow(QStringLiteral("0"));
        break;
    default:
        break;
    }
    guard_.RefreshDone();
}

void TradeQueryPages::mnuFlashClick(bool fromShortcut) {
    if (fromShortcut && !guard_.AllowGuardedRefresh()) {
        return;
    }
    RefreshCurrentPage();
}
