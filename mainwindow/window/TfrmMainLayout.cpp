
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
#include "EntrustPlugins.h"
#include "EntrustSender.h"
#include "FixedText.h"
#include "FollowUpOrders.h"
#include "MainFrameServices.h"
#include "MainMenus.h"
#include "MainOrderRoad.h"
#include "MainQuotePages.h"
#include "MessageLines.h"
#include "OperatorRecord.h"
#include "OrderPanel.h"
#include "OrderPanelSurroundings.h"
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
    widgets_.pricePages = new ShownTabWidget(split);
    widgets_.pricePages->setObjectName(QStringLiteral("pgcPrice"));

    auto* lower = new QWidget(split);
    lower->setObjectName(QStringLiteral("pnlTrade"));
    widgets_.tradeArea = lower;
    auto* lowerLayout = new QHBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    widgets_.levelPanel = new QWidget(lower);
    widgets_.levelPanel->setObjectName(QStringLiteral("pnlLevelPrice"));
    auto* panelLayout = new QHBoxLayout(widgets_.levelPanel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->addWidget(widgets_.levelPanel);
    // The box sits outside the panel it folds, so that it can unfold it again.
    widgets_.levelBox = new QCheckBox(QStringLiteral("行情盘口"), widgets_.pricePages);
    widgets_.levelBox->setObjectName(QStringLiteral("chkShowLevelPrice"));
    widgets_.pricePages->setCornerWidget(widgets_.levelBox, Qt::TopRightCorner);
    connect(widgets_.levelBox, &QCheckBox::clicked, this,
            [this] { quotes_->chkShowLevelPriceClick(); });

    auto* entrustSide = new QWidget(lower);
    entrustSide->setObjectName(QStringLiteral("pnlEntrust"));
    widgets_.orderSide = entrustSide;
    auto* entrustLayout = new QVBoxLayout(entrustSide);
    entrustLayout->setContentsMargins(0, 0, 0, 0);
    // The order road exists before anything that sends on it.
    widgets_.orderPanel =
        new OrderPanel(OrderPanelRoles(orders_->Checks(), orders_->Options(), *panelSide_),
                       *orders_->Sender(), entrustSide);
    widgets_.orderPanel->setObjectName(QStringLiteral("pnlEntrustOrder"));
    entrustLayout->addWidget(widgets_.orderPanel);
    entrustLayout->addStretch();
    // The area keeps at least the general entrust window's width for the built-in panel
    // too: the window, shown at its least width by default, would otherwise widen by itself
    // when the general entrust window takes the place. The strut is a spacer item: it goes
    // last, after the places the libraries' panels are put in by their index.
    entrustLayout->addStrut(kPluginPanelWidth);
    lowerLayout->addWidget(entrustSide);

    TradeQueryPages::Services services;
    services.queryLink = links_.get();
    services.lines = lines_.get();
    services.window = this;
    AddTradePageServices(services);
    addAccountPageServices(services);
    addQueryWindowServices(services);
    // The horizontal order strip stands above the trade pages when the panel style asks.
    auto* tradeColumn = new QWidget(lower);
    tradeColumn->setObjectName(QStringLiteral("pnlTradePages"));
    auto* tradeColumnLayout = new QVBoxLayout(tradeColumn);
    tradeColumnLayout->setContentsMargins(0, 0, 0, 0);
    widgets_.orderStrip = new QWidget(tradeColumn);
    widgets_.orderStrip->setObjectName(QStringLiteral("pnlEntrustHorizontal"));
    auto* stripLayout = new QHBoxLayout(widgets_.orderStrip);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    stripLayout->addStretch();
    widgets_.orderStrip->hide();
    tradeColumnLayout->addWidget(widgets_.orderStrip);
    widgets_.tradePages = new TradeQueryPages(std::move(services), tradeColumn);
    widgets_.tradePages->setObjectName(QStringLiteral("pgcTrade"));
    attachAccountPages();
    auto* btnRefresh = new QToolButton(widgets_.tradePages);
    btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    btnRefresh->setText(QStringLiteral("F5刷新"));
    widgets_.tradePages->setCornerWidget(btnRefresh, Qt::TopRightCorner);
    connect(btnRefresh, &QToolButton::clicked, this,
            [this] { links_->Restore().btnRefreshClick(); });
    tradeColumnLayout->addWidget(widgets_.tradePages, 1);
    lowerLayout->addWidget(tradeColumn, 1);

    split->addWidget(widgets_.pricePages);
    split->addWidget(lower);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    centreLayout->addWidget(split, 1);
    // The information bar and the status bar sit below the pages; the view options size
    // them to 0 to hide them.
    widgets_.status = new StatusLine(this, *frame_);
    centreLayout->addWidget(widgets_.status->pnlEntrustBackInfo());
    centreLayout->addWidget(widgets_.status->pnlBottom());
    setCentralWidget(centre);

    widgets_.connectPopup = new QMenu(this);
    widgets_.connectPopup->setObjectName(QStringLiteral("pmConnect"));
    orders_->AttachPanel(*widgets_.orderPanel);
}

void TfrmMain::SetEntrustPanelStyle() {
    PlaceEntrustPanel(session_->Operator().record().HorizontalEntrustPanel != 0 &&
                      !plugins_->GeneralMode() && !plugins_->AgentMode());
}

void TfrmMain::PlaceEntrustPanel(bool horizontal) {
    QWidget* entrustSide = widgets_.orderSide;
    if (!entrustSide || !widgets_.orderStrip)
        return;
    QWidget* target = horizontal ? widgets_.orderStrip : entrustSide;
    if (widgets_.orderPanel->parentWidget() != target) {
        // A widget moved into a hidden panel stays hidden: it keeps what it showed.
        const bool panelShown = !widgets_.orderPanel->isHidden();
        auto* layout = static_cast<QBoxLayout*>(target->layout());
        layout->insertWidget(0, widgets_.orderPanel);
        widgets_.orderPanel->setVisible(panelShown);
    }
    widgets_.orderPanel->SetHorizontal(horizontal);
    // The side panel keeps its place for a plug-in; it has nothing to show meanwhile.
    if (horizontal)
        entrustSide->hide();
    else
        widgets_.orderStrip->hide();
    LayoutOrderPanelForPage(widgets_.tradePages->currentIndex());
}

void TfrmMain::LayoutOrderPanelForPage(int page) {
    QWidget* entrustSide = widgets_.orderPanel && widgets_.orderPanel->Horizontal()
                               ? widgets_.orderStrip
                               : widgets_.orderSide;
    if (!entrustSide)
        return;
    const QAction* general =
        widgets_.menus ? widgets_.menus->item(QStringLiteral("mniNCommEntrust")) : nullptr;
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
        widgets_.levelPanel->setFixedWidth(0);
        widgets_.levelPanel->hide();
    } else {
        const bool levels = widgets_.levelBox->isChecked();
        widgets_.levelPanel->setFixedWidth(levels ? MainQuotePages::kLevelPanelWidth : 0);
        widgets_.levelPanel->setVisible(levels);
    }
}

void TfrmMain::ShowEntrustHint(int kind, const QString& text) {
    lines_->ShowEntrustHint(kind, text);
}

QString TfrmMain::EntrustHintText() const {
    return lines_->EntrustHintText();
}
