/*
 * Stacks the order grid and a hideable position panel in a vertical splitter, under a row of check
 * boxes and cancel buttons. Cancelling, querying, refreshing and saving all go through the host.
 * The panel's tag carries its height while it is hidden: it is filled from the settings or
 * measured on hiding, and read again on showing.
 */
#include "EntrustPage.h"

#include <algorithm>
#include <tuple>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include "ControlTag.h"
#include "ITradePageGrids.h"
#include "ServerFunctions.h"
#include "StringGrid.h"
#include "TradeGridColumnMaps.h"
#include "TradePageWidgets.h"

using namespace TradePageWidgets;

EntrustPage::EntrustPage(Host& host, ITradePageGrids& grids, QWidget* parent)
    : QWidget(parent), host_(host) {
    QVBoxLayout* column = SetUpPage(this, "tsEntrust");
    auto* bar = new QHBoxLayout;
    chkShowCanWithdraw_ = AddCheckBox(bar, "chkShowCanWithdraw", "显示可撤");
    chkShowHold_ = AddCheckBox(bar, "chkShowHold", "显示持仓");
    // "撤单" and "全部撤单" do what their menu items do.
    for (const auto& [name, caption, item] :
         {std::tuple{"btnWithDraw", "撤单", "NWithDraw"},
          std::tuple{"btnWithdrawAll", "全部撤单", "mniNWithDrawAll"}}) {
        // The handler runs long after this loop has ended, so it captures its own copy of the
        // command name.
        QPushButton* button = AddButton(bar, name, caption);
        const QString command = QString::fromLatin1(item);
        connect(button, &QPushButton::clicked, this,
                [this, command] { host_.TradeMenuCommand(command); });
    }
    bar->addStretch();
    column->addLayout(bar);
    splEntrust_ = new QSplitter(Qt::Vertical);
    splEntrust_->setObjectName(QStringLiteral("splEntrust"));
    // Dragging the handle cannot squeeze either part to nothing, so a visible panel keeps a height
    // worth remembering.
    splEntrust_->setChildrenCollapsible(false);
    splEntrust_->addWidget(grids.AddGrid(this, *TradeGridLayoutFor(ServerFunction::QueryEntrusts)));
    pnlHold_ = AddPanel("pnlHold");
    auto* holdRow = new QHBoxLayout;
    holdRow->addWidget(grids.AddGrid(this, *TradeGridLayoutFor(150301)));
    holdRow->addWidget(grids.AddHoldToolPanel(QStringLiteral("_F")));
    // The cast relies on AddPanel giving the panel a QVBoxLayout.
    static_cast<QVBoxLayout*>(pnlHold_->layout())->addLayout(holdRow);
    splEntrust_->addWidget(pnlHold_);
    pnlHold_->hide();
    column->addWidget(splEntrust_);
    connect(chkShowCanWithdraw_, &QCheckBox::clicked, this, [this] { chkShowCanWithdrawClick(); });
    connect(chkShowHold_, &QCheckBox::clicked, this, [this] { chkShowHoldClick(true); });
}

bool EntrustPage::ShowHoldsTicked() const {
    return chkShowHold_->isChecked();
}

bool EntrustPage::CancelableOnly() const {
    return chkShowCanWithdraw_->isChecked();
}

void EntrustPage::ApplySettings(bool cancelableOnly, bool showHolds, int holdPanelHeight) {
    chkShowCanWithdraw_->setChecked(cancelableOnly);
    // The height must be in the tag before chkShowHoldClick runs, because that is where it reads
    // it. setChecked does not emit clicked, hence the direct call, with false so that loaded
    // settings are not written back.
    ControlTag::setTag(pnlHold_, holdPanelHeight);
    chkShowHold_->setChecked(showHolds);
    chkShowHoldClick(false);
}

void EntrustPage::chkShowCanWithdrawClick() {
    host_.RefreshCommand();
    host_.WriteParamBool(QStringLiteral("MainShowCanWithDraw"), chkShowCanWithdraw_->isChecked());
}

void EntrustPage::chkShowHoldClick(bool fromUser) {
    if (chkShowHold_->isChecked()) {
        // A tag of 0 means no height is known, and the default of 145 is used.
        const int height = ControlTag::tag(pnlHold_) != 0
                               ? static_cast<int>(ControlTag::tag(pnlHold_))
                               : kHoldPanelHeight;
        pnlHold_->show();
        // The total is at least one pixel more than the panel, so the orders' share stays positive
        // even before the splitter is laid out. A splitter of 400 with height 145 gives 255 and
        // 145; one of 0 gives 1 and 145.
        const int total = std::max(splEntrust_->height(), height + 1);
        splEntrust_->setSizes({total - height, height});
        if (!host_.TradeLinkUp()) {
            return;
        }
        host_.QueryHolds();
    } else {
        // isHidden tells whether the panel itself was hidden, not whether its page is on screen.
        // It must be measured before hide(), as a hidden part has size 0; a 0 leaves the
        // remembered height alone.
        const int height = pnlHold_->isHidden() ? 0 : splEntrust_->sizes().value(1);
        if (height > 0) {
            ControlTag::setTag(pnlHold_, height);
        }
        pnlHold_->hide();
    }
    if (fromUser) {
        host_.WriteParamBool(QStringLiteral("EntrustShowHold"), chkShowHold_->isChecked());
        host_.WriteParam(QStringLiteral("HoldFHeight"),
                         static_cast<int>(ControlTag::tag(pnlHold_)));
    }
}
