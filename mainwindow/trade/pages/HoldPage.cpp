/*
 * Keeps two check boxes and the position grids of two pages in step. Each box's handler saves the
 * choice through the host and then adjusts every grid the host lists: subtotal rows for one box,
 * the width of the hedge column for the other. The subtotal flag lives in the shared `commGrid_`,
 * not in this page.
 */
#include "HoldPage.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ITradePageGrids.h"
#include "ServerFunctions.h"
#include "StringGrid.h"
#include "TRCCommnGrid.h"
#include "TradeGridColumnMaps.h"
#include "TradePageWidgets.h"

using namespace TradePageWidgets;

HoldPage::HoldPage(Host& host, TRCCommnGrid& commGrid, ITradePageGrids& grids, QWidget* parent)
    : QWidget(parent), host_(host), commGrid_(commGrid) {
    QVBoxLayout* column = SetUpPage(this, "tsQueryHold");
    Panel1_ = AddPanel("Panel1");
    auto* layout = static_cast<QVBoxLayout*>(Panel1_->layout());
    auto* bar = new QHBoxLayout;
    chkQryHoldByAction_ = AddCheckBox(bar, "chkQryHoldByAction", "区分投机套保");
    chkShowTotalHolds_ = AddCheckBox(bar, "chkShowTotalHolds", "统计持仓信息");
    bar->addStretch();
    layout->addLayout(bar);
    auto* holdRow = new QHBoxLayout;
    holdRow->addWidget(grids.AddGrid(this, *TradeGridLayoutFor(ServerFunction::QueryHolds)));
    holdRow->addWidget(grids.AddHoldToolPanel(QString()));
    layout->addLayout(holdRow);
    column->addWidget(Panel1_);
    // `clicked` comes from the user only, not from `setChecked`, so the methods that set a box in
    // code do the follow-up themselves.
    connect(chkShowTotalHolds_, &QCheckBox::clicked, this, [this] { chkShowTotalHoldsClick(); });
    connect(chkQryHoldByAction_, &QCheckBox::clicked, this,
            [this] { chkQryHoldByActionClick(true); });
}

bool HoldPage::HoldsByHedgeTicked() const {
    return chkQryHoldByAction_->isChecked();
}

bool HoldPage::SubtotalsShown() const {
    return chkShowTotalHolds_->isChecked();
}

void HoldPage::SetSubtotalsShown(bool shown) {
    chkShowTotalHolds_->setChecked(shown);
    chkShowTotalHoldsClick();
}

// Restores the boxes without a refresh. The subtotal flag is only set here: no rows are added or
// removed and nothing is written back.
void HoldPage::ApplySettings(bool byHedge, bool subtotals) {
    chkQryHoldByAction_->setChecked(byHedge);
    chkQryHoldByActionClick(false);
    chkShowTotalHolds_->setChecked(subtotals);
    commGrid_.ShowHoldSubtotals = subtotals;
}

void HoldPage::TakeFundPanel(QWidget* panel, bool above) {
    auto* layout = static_cast<QVBoxLayout*>(Panel1_->layout());
    // Taken out first, so that `count()` below no longer includes the panel. With the box bar and
    // the position row left, "below" inserts at 2 and "above" at 0, over the boxes.
    layout->removeWidget(panel);
    layout->insertWidget(above ? 0 : layout->count(), panel);
}

void HoldPage::chkShowTotalHoldsClick() {
    commGrid_.ShowHoldSubtotals = chkShowTotalHolds_->isChecked();
    host_.WriteParam(QStringLiteral("ShowTotalHolds"), commGrid_.ShowHoldSubtotals ? 1 : 0);
    // Both position grids follow the one flag, so neither keeps stale subtotal rows.
    for (StringGrid* grid : host_.PositionGrids()) {
        if (commGrid_.ShowHoldSubtotals && grid->rowCount() > 1) {
            commGrid_.AddHoldSubtotals(grid);
        } else if (!commGrid_.ShowHoldSubtotals && grid->rowCount() > 3) {
            commGrid_.RemoveHoldSubtotals(grid);
        }
    }
}

void HoldPage::chkQryHoldByActionClick(bool fromUser) {
    const int width = chkQryHoldByAction_->isChecked() ? kHedgeColumnWidth : 0;
    for (StringGrid* grid : host_.PositionGrids()) {
        // Width 0 hides the column but keeps it in the grid, so its name can still be looked up.
        grid->sizeColumn(grid->columnByName(QStringLiteral("HedgeType")), width);
    }
    host_.WriteParam(QStringLiteral("查持仓区分投机套保"),
                     chkQryHoldByAction_->isChecked() ? 1 : 0);
    if (fromUser) {
        host_.RefreshCurrentPage();
    }
    host_.HedgeSplitChanged();
}
