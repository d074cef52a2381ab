/*
 * Builds the main window's central area and status bar and shows order messages in them.
 * BuildLayout creates the order panel and the query pages, gives the pages their services as
 * callbacks into this window, and then creates the order sender and answer handler. It has to run
 * before the message methods, which use the labels it creates without a check. Requests leave
 * through the trade link object, while the last two methods hand out the objects that take the
 * answers.
 */
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cstring>

#include "EntrustSender.h"
#include "FixedText.h"
#include "MainOrderAnswers.h"
#include "MessageBoxService.h"
#include "MessageTitles.h"
#include "OrderPanel.h"
#include "QueryInput.h"
#include "TFuturesZ4Comm.h"
#include "TfrmMain.h"
#include "TradeQueryPages.h"

namespace {

QLabel* statusText(QWidget* owner, const char* name) {
    auto* label = new QLabel(owner);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

void TfrmMain::BuildLayout() {
    auto* centre = new QWidget(this);
    centre->setObjectName(QStringLiteral("pnlMain"));
    auto* centreLayout = new QVBoxLayout(centre);
    centreLayout->setContentsMargins(0, 0, 0, 0);

    auto* split = new QSplitter(Qt::Vertical, centre);
    split->setObjectName(QStringLiteral("splPrice"));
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
    // Replaces the name the panel gave itself, "pnlEntrust", which the surrounding widget already
    // uses; otherwise a lookup by name would be ambiguous.
    orderPanel_->setObjectName(QStringLiteral("pnlEntrustOrder"));
    entrustLayout->addWidget(orderPanel_);
    entrustLayout->addStretch();
    lowerLayout->addWidget(entrustSide);

    TradeQueryPages::Services services;
    services.tradeLinkUp = [this] { return IsLinkUp(0); };
    services.initQueryInput = [this](QueryInput& input) {
        // Zeroes the whole record first, so fields a query page does not fill go out as zero
        // bytes. The account head comes from the same method that order records use.
        std::memset(&input, 0, sizeof input);
        FillOrderHead(input.fundAccount, input.password, input.opStation);
    };
    services.send = [this](int function, const QueryInput& input) {
        // Tested at each call, since the callback captures the window and not the link object:
        // queries are dropped until one exists and work afterwards without rebuilding the pages.
        if (!tradeComm_)
            return;
        // Function numbers without a case are dropped silently, so a new query page needs its
        // number added here.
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
    // Must come before the move on the next line, after which services no longer holds the
    // callbacks.
    AddTradePageServices(services);
    tradePages_ = new TradeQueryPages(std::move(services), lower);
    tradePages_->setObjectName(QStringLiteral("pgcTrade"));
    lowerLayout->addWidget(tradePages_, 1);

    split->addWidget(pgcPrice_);
    split->addWidget(lower);
    // Stretch factors go by index, so both widgets have to be in the splitter first: 0 is the
    // price area, 1 the trade area.
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    centreLayout->addWidget(split);
    setCentralWidget(centre);

    entrustHint_ = statusText(this, "lblEntrustHint");
    returnMessage_ = statusText(this, "lblReturnMsg");
    siteLabel_ = statusText(this, "pnlChangeSite");
    // Clicks and other events of the label pass through this window's eventFilter, as a plain
    // QLabel has no clicked signal.
    siteLabel_->installEventFilter(this);
    statusBar()->addWidget(returnMessage_, 1);
    statusBar()->addWidget(entrustHint_, 2);
    statusBar()->addPermanentWidget(siteLabel_);

    pmConnect_ = new QMenu(this);
    pmConnect_->setObjectName(QStringLiteral("pmConnect"));
    entrustSender_ = std::make_unique<EntrustSender>(*this);
    // Takes a reference to the order panel, which therefore has to exist by now and outlive the
    // handler's use of it.
    orderAnswers_ = std::make_unique<MainOrderAnswers>(*this, *orderPanel_);
}

// Kind -1 opens an error box if ShowErrorMsg is set and otherwise turns the hint red; 0 shows it
// green, 1 is only logged, and other kinds are red. Empty text is ignored and not logged.
void TfrmMain::ShowEntrustHint(int kind, const QString& text) {
    if (text.isEmpty())
        return;
    if (kind == -1 && operator_.record().ShowErrorMsg) {
        MessageBoxService::current().show(this, text, MessageTitles::errorInfo(),
                                          MessageButtons::Ok, MessageIcon::Error);
    } else if (kind != 1) {
        entrustHint_->setText(text);
        entrustHint_->setStyleSheet(kind == 0 ? QStringLiteral("color: green")
                                              : QStringLiteral("color: red"));
    }
    WriteLog(1, text);
}

QString TfrmMain::EntrustHintText() const {
    return entrustHint_->text();
}

// Colours run opposite to ShowEntrustHint: 0 is red here, other kinds green. On the UI thread the
// change happens at once; from another thread it is queued, with the text captured by value so it
// outlives the caller.
void TfrmMain::ShowReturnMessage(int kind, const QString& text) {
    // The kit's thread reports here too: the line is changed on the UI thread.
    QMetaObject::invokeMethod(
        this,
        [this, kind, text] {
            returnMessage_->setText(text);
            returnMessage_->setStyleSheet(kind == 0 ? QStringLiteral("color: red")
                                                    : QStringLiteral("color: green"));
        },
        Qt::AutoConnection);
}

IQueryAnswerHost* TfrmMain::QueryAnswerHost() {
    return tradePages_;
}

// Null until BuildLayout has created the handler.
IOrderAnswerTarget* TfrmMain::OrderAnswerTarget() {
    return orderAnswers_.get();
}
