
#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "AccountSession.h"
#include "EntrustSender.h"
#include "FixedText.h"
#include "FollowUpOrders.h"
#include "MainFrameServices.h"
#include "MainMenus.h"
#include "MainOrderRoad.h"
#include "OperatorRecord.h"
#include "OrderPanel.h"
#include "ShownTabs.h"
#include "StatusLine.h"
#include "TFuturesZ4Comm.h"
#include "TfrmMain.h"
#include "TradeLinkSupervisor.h"
#include "TradeQueryPages.h"
#include "UiThread.h"

void TfrmMain::BuildLayout() {
    auto* centre = new QWidget(this);
    centre->setObjectName(QStringLiteral("pnlMain"));
    auto* centreLayout = new QVBoxLayout(centre);
    centreLayout->setContentsMargins(0, 0, 0, 0);

    auto* split = new QSplitter(Qt::Vertical, centre);
    split->setObjectName(QStringLiteral("splPrice"));
    splPrice_ = split;
    connect(split, &QSplitter::splitterMoved, this, [this] { QuotePanelDragged(); });
    // The quote pages fill this one; it stays empty until they exist. Its last page may be
    // hidden (no combination right, no trade card).
    pgcPrice_ = new ShownTabWidget(split);
    pgcPrice_->setObjectName(QStringLiteral("pgcPrice"));

    auto* lower = new QWidget(split);
    lower->setObjectName(QStringLiteral("pnlTrade"));
    auto* lowerLayout = new QHBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    levelPricePanel_ = new QWidget(lower);
    levelPricePanel_->setObjectName(QStringLiteral("pnlLevelPrice"));
    auto* panelLayout = new QHBoxLayout(levelPricePanel_);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->addWidget(levelPricePanel_);
    // The box sits outside the panel it folds, so that it can unfold it again.
    chkShowLevelPrice_ = new QCheckBox(QStringLiteral("行情盘口"), pgcPrice_);
    chkShowLevelPrice_->setObjectName(QStringLiteral("chkShowLevelPrice"));
    pgcPrice_->setCornerWidget(chkShowLevelPrice_, Qt::TopRightCorner);
    connect(chkShowLevelPrice_, &QCheckBox::clicked, this, [this] { chkShowLevelPriceClick(); });

    auto* entrustSide = new QWidget(lower);
    entrustSide->setObjectName(QStringLiteral("pnlEntrust"));
    auto* entrustLayout = new QVBoxLayout(entrustSide);
    entrustLayout->setContentsMargins(0, 0, 0, 0);
    // The order road exists before anything that sends on it.
    orderPanel_ =
        new OrderPanel(OrderPanelRoles(*orders_, *orders_, *this), *orders_->Sender(), entrustSide);
    orderPanel_->setObjectName(QStringLiteral("pnlEntrustOrder"));
    entrustLayout->addWidget(orderPanel_);
    entrustLayout->addStretch();
    // The area keeps at least the general entrust window's width for the built-in panel
    // too: the window, shown at its least width by default, would otherwise widen by itself
    // when the general entrust window takes the place. The strut is a spacer item: it goes
    // last, after the places the libraries' panels are put in by their index.
    entrustLayout->addStrut(kPluginPanelWidth);
    lowerLayout->addWidget(entrustSide);

    TradeQueryPages::Services services;
    services.queryLink = links_.get();
    services.window = this;
    AddTradePageServices(services);
    addAccountPageServices(services);
    addQueryWindowServices(services);
    // The horizontal order strip stands above the trade pages when the panel style asks.
    auto* tradeColumn = new QWidget(lower);
    tradeColumn->setObjectName(QStringLiteral("pnlTradePages"));
    auto* tradeColumnLayout = new QVBoxLayout(tradeColumn);
    tradeColumnLayout->setContentsMargins(0, 0, 0, 0);
    pnlEntrustHorizontal_ = new QWidget(tradeColumn);
    pnlEntrustHorizontal_->setObjectName(QStringLiteral("pnlEntrustHorizontal"));
    auto* stripLayout = new QHBoxLayout(pnlEntrustHorizontal_);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    stripLayout->addStretch();
    pnlEntrustHorizontal_->hide();
    tradeColumnLayout->addWidget(pnlEntrustHorizontal_);
    tradePages_ = new TradeQueryPages(std::move(services), tradeColumn);
    tradePages_->setObjectName(QStringLiteral("pgcTrade"));
    attachAccountPages();
    auto* btnRefresh = new QToolButton(tradePages_);
    btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    btnRefresh->setText(QStringLiteral("F5刷新"));
    tradePages_->setCornerWidget(btnRefresh, Qt::TopRightCorner);
    connect(btnRefresh, &QToolButton::clicked, this, [this] { btnRefreshClick(); });
    tradeColumnLayout->addWidget(tradePages_, 1);
    lowerLayout->addWidget(tradeColumn, 1);

    split->addWidget(pgcPrice_);
    split->addWidget(lower);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    centreLayout->addWidget(split, 1);
    // The information bar and the status bar sit below the pages; the view options size
    // them to 0 to hide them.
    status_ = new StatusLine(this, *frame_);
    centreLayout->addWidget(status_->pnlEntrustBackInfo());
    centreLayout->addWidget(status_->pnlBottom());
    setCentralWidget(centre);

    pmConnect_ = new QMenu(this);
    pmConnect_->setObjectName(QStringLiteral("pmConnect"));
    orders_->AttachPanel(*orderPanel_);
}

void TfrmMain::SetEntrustPanelStyle() {
    PlaceEntrustPanel(session_->Operator().record().HorizontalEntrustPanel != 0 &&
                      !generalMode_.load() && !agentMode_.load());
}

void TfrmMain::PlaceEntrustPanel(bool horizontal) {
    QWidget* entrustSide = findChild<QWidget*>(QStringLiteral("pnlEntrust"));
    if (!entrustSide || !pnlEntrustHorizontal_)
        return;
    QWidget* target = horizontal ? pnlEntrustHorizontal_ : entrustSide;
    if (orderPanel_->parentWidget() != target) {
        // A widget moved into a hidden panel stays hidden: it keeps what it showed.
        const bool panelShown = !orderPanel_->isHidden();
        auto* layout = static_cast<QBoxLayout*>(target->layout());
        layout->insertWidget(0, orderPanel_);
        orderPanel_->setVisible(panelShown);
    }
    orderPanel_->SetHorizontal(horizontal);
    // The side panel keeps its place for a plug-in; it has nothing to show meanwhile.
    if (horizontal)
        entrustSide->hide();
    else
        pnlEntrustHorizontal_->hide();
    LayoutOrderPanelForPage(tradePages_->currentIndex());
}

void TfrmMain::LayoutOrderPanelForPage(int page) {
    QWidget* entrustSide = orderPanel_ && orderPanel_->Horizontal()
                               ? pnlEntrustHorizontal_
                               : findChild<QWidget*>(QStringLiteral("pnlEntrust"));
    if (!entrustSide)
        return;
    const QAction* general = menus_ ? menus_->item(QStringLiteral("mniNCommEntrust")) : nullptr;
    const bool generalSelected = general && general->isChecked();
    // The simple panel serves the entrust and parked-order pages only; the full one every
    // page up to the parked orders.
    const bool hidden =
        session_->Operator().record().SimpleEntrustPanel != 0
            ? (page != TradeQueryPages::PageEntrust && page != TradeQueryPages::PagePreEntrust) ||
                  (page == TradeQueryPages::PagePreEntrust && generalSelected)
            : page > TradeQueryPages::PagePreEntrust;
    entrustSide->setVisible(!hidden);
    if (hidden) {
        levelPricePanel_->setFixedWidth(0);
        levelPricePanel_->hide();
    } else {
        const bool levels = chkShowLevelPrice_->isChecked();
        levelPricePanel_->setFixedWidth(levels ? kLevelPanelWidth : 0);
        levelPricePanel_->setVisible(levels);
    }
}

void TfrmMain::ShowEntrustHint(int kind, const QString& text) {
    // Kind 1 only goes to the entrust log.
    if (kind == 1) {
        if (!text.isEmpty())
            WriteLog(1, text);
        return;
    }
    status_->ShowEntrustHint(kind, text);
}

QString TfrmMain::EntrustHintText() const {
    return status_->pnlEntrustHint()->text();
}

void TfrmMain::ShowReturnMessage(int kind, const QString& text) {
    // The kit's thread reports here too: the line is changed on the UI thread.
    UiThread::runOrPost(this, [this, kind, text] { status_->ShowReturnMessage(kind, text); });
}
