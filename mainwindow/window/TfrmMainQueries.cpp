/*
 * Hands menu clicks of the main window to one QueryWindows object, adding the folders, dates and
 * contract lists it needs. addQueryWindowServices must run before the handlers, which use
 * queryWindows_ without testing it. Editing an own list goes further: the click picks a kind, the
 * dialog edits that list, and a result of 1 reloads the quote pages and renews their
 * subscriptions.
 */
#include <cstddef>

#include <QAction>
#include <QDir>
#include <QTabWidget>

#include "AccountSession.h"
#include "ControlTag.h"
#include "HistoryQueries.h"
#include "MainAccountServices.h"
#include "MainMenus.h"
#include "MainQuotePages.h"
#include "OperatorRecord.h"
#include "QueryWindows.h"
#include "QuotePages.h"
#include "TfrmMain.h"
#include "TfrmWaitting2.h"
#include "TradeQueryPages.h"
#include "WindowMessageIds.h"
#include "WindowMessages.h"

void TfrmMain::addQueryWindowServices(TradeQueryPagesServices& services) {
    // The window keeps ownership; services gets bare pointers that last only as long as
    // queryWindows_ and account_ do.
    queryWindows_ = std::make_unique<QueryWindows>(*this, *history_, *account_, this);
    account_->AttachQueryWindows(*queryWindows_);
    services.history = queryWindows_.get();
    services.accountQueries = account_.get();
}

void TfrmMain::mniNQueryHisDataClick() {
    QAction* item = widgets_.menus->item(QStringLiteral("mniNQueryHisData"));
    // A missing menu item does not block the query, but a hidden one does; ApplyEntryRights hides
    // it when HistoryQueryEnabled is 0.
    if (!isVisible() || (item && !item->isVisible()))
        return;
    queryWindows_->openHistoryQuery(session_->Operator().number(offsetof(TROperator, init_date)));
}

void TfrmMain::NShowCodeBailInfoClick() {
    if (isVisible())
        queryWindows_->showMarginRates(
            QDir(session_->AccountFolder()).filePath(QStringLiteral("BailInfo.csv")));
}

void TfrmMain::OpenEntrustLog() {
    QString folder = session_->AccountFolder();
    while (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    queryWindows_->showOrderLog(folder);
}

void TfrmMain::mniNPersonLinkClick() {
    if (isVisible())
        queryWindows_->openPersonalLinks(session_->ProgramFolder() +
                                         QStringLiteral("CommonLink.csv"));
}

void TfrmMain::mniNAboutClick() {
    if (isVisible())
        queryWindows_->openAbout();
}

void TfrmMain::NSelfExchPriceSelectClick() {
    QAction* item = widgets_.menus->item(QStringLiteral("NSelfExchPriceSelect"));
    if (!item || !item->isVisible())
        return;
    if (ControlTag::hint(item).isEmpty()) {
        // The page counts only while the item has no hint: pages 2 to 4 give 12 to 14, others 11.
        const int page = widgets_.pricePages->currentIndex();
        ControlTag::setHint(item, QString::number(page >= 2 && page <= 4 ? 10 + page : 11));
    }
    OpenOwnListDialog(ControlTag::hint(item).toInt());
}

void TfrmMain::OpenOwnListDialog(int kind) {
    if (!isVisible())
        return;
    QStringList contracts;
    if (kind != QuotePages::OwnArbit)
        contracts = account_->MarginLineTexts();
    QString folder = session_->AccountFolder();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    if (queryWindows_->openOwnListDialog(kind, contracts, folder) != 1)
        return;
    if (kind == QuotePages::OwnSingle || kind == QuotePages::OwnArbit)
        quotes_->LoadOwnQuoteList(kind);
    else
        quotes_->LoadExchangePages();
    // Subscribing comes after the reload so that it works on the new rows.
    quotes_->SubscribeVisibleQuotes();
}

void TfrmMain::startupProgressStage(int stage) {
    // The stage is posted, so it waits in the queue; SetUpAfterLogin does not return to the event
    // loop between stages, hence LetMessagesRun.
    if (TfrmWaitting2* progress = queryWindows_->startupProgress())
        WindowMessages::post(progress, MsgLoginStep, stage, stage);
    LetMessagesRun();
}
