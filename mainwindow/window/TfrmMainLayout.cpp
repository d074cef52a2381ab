#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cstring>

#include "EntrustSender.h"
#include "FixedText.h"
#include "MainOrderAnswers.h"
#include "OrderPanel.h"
#include "QueryInput.h"
#include "StatusLine.h"
#include "TFuturesZ4Comm.h"
#include "TfrmMain.h"
#include "TradeQueryPages.h"

void TfrmMain::BuildLayout() {
    auto* centre = new QWidget(this);
    centre->setObjectName(QStringLiteral("pnlMain"));
    auto* centreLayout = new QVBoxLayout(centre);
    centreLayout->setContentsMargins(0, 0, 0, 0);

    auto* split = new QSplitter(Qt::Vertical, centre);
    split->setObjectName(QStringLiteral("splPrice"));
    splPrice_ = split;
    // The quote pages fill this one; it stays empty until they exist.
    pgcPrice_ = new QTabWidget(split);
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

    auto* entrustSide = new QWidget(lower);
    entrustSide->setObjectName(QStringLiteral("pnlEntrust"));
    auto* entrustLayout = new QVBoxLayout(entrustSide);
    entrustLayout->setContentsMargins(0, 0, 0, 0);
    orderPanel_ = new OrderPanel(*this, entrustSide);
    orderPanel_->setObjectName(QStringLiteral("pnlEntrustOrder"));
    entrustLayout->addWidget(orderPanel_);
    entrustLayout->addStretch();
    lowerLayout->addWidget(entrustSide);

    TradeQueryPages::Services services;
    services.tradeLinkUp = [this] { return IsLinkUp(0); };
    services.initQueryInput = [this](QueryInput& input) {
        std::memset(&input, 0, sizeof input);
        FillOrderHead(input.fundAccount, input.password, input.opStation);
    };
    services.send = [this](int function, const QueryInput& input) {
        if (!tradeComm_)
            return;
        switch (function) {
        case 404:
            tradeComm_->QueryFundFlow(input);
            break;
        case 1503:
            tradeComm_->QueryHolds(input);
            break;
        case 1504:
            tradeComm_->QueryEntrusts(input);
            break;
        case 1506:
            tradeComm_->QueryTrades(input);
            break;
        case 1508:
            tradeComm_->QueryFund(input);
            break;
        default:
            break;
        }
    };
    services.appLog = [this](const QString& line) { WriteLog(0, line); };
    AddTradePageServices(services);
    addAccountPageServices(services);
    addQueryWindowServices(services);
    tradePages_ = new TradeQueryPages(std::move(services), lower);
    tradePages_->setObjectName(QStringLiteral("pgcTrade"));
    attachAccountPages();
    lowerLayout->addWidget(tradePages_, 1);

    split->addWidget(pgcPrice_);
    split->addWidget(lower);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    centreLayout->addWidget(split, 1);
    // The information bar and the status bar sit below the pages; the view options size
    // them to 0 to hide them.
    status_ = new StatusLine(this, *this);
    centreLayout->addWidget(status_->pnlEntrustBackInfo());
    centreLayout->addWidget(status_->pnlBottom());
    setCentralWidget(centre);

    pmConnect_ = new QMenu(this);
    pmConnect_->setObjectName(QStringLiteral("pmConnect"));
    entrustSender_ = std::make_unique<EntrustSender>(*this);
    orderAnswers_ = std::make_unique<MainOrderAnswers>(*this, *orderPanel_);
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
    QMetaObject::invokeMethod(
        this, [this, kind, text] { status_->ShowReturnMessage(kind, text); }, Qt::AutoConnection);
}

IQueryAnswerHost* TfrmMain::QueryAnswerHost() {
    return tradePages_;
}

IOrderAnswerTarget* TfrmMain::OrderAnswerTarget() {
    return orderAnswers_.get();
}
