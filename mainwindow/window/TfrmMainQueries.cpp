#include <cstddef>

#include <QAction>
#include <QDir>
#include <QTabWidget>

#include "ControlTag.h"
#include "FixedText.h"
#include "MainMenus.h"
#include "OperatorRecord.h"
#include "QueryInput.h"
#include "QueryWindows.h"
#include "QuotePages.h"
#include "TFuturesZ4Comm.h"
#include "TfrmMain.h"
#include "TfrmWaitting2.h"
#include "TradeGridColumnMaps.h"
#include "TradeQueryPages.h"
#include "WindowMessageIds.h"
#include "WindowMessages.h"

namespace {

// The status filter of the history entrusts: every status.
constexpr const char* kQueryAllStatuses = "0123456789CD";

int QueriesNumberOrZero(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

} // namespace

void TfrmMain::addQueryWindowServices(TradeQueryPagesServices& services) {
    queryWindows_ = std::make_unique<QueryWindows>(*this, this);
    services.history = queryWindows_.get();
    services.queryArbitContracts = [this](int exchange) { QueryArbitContracts(exchange); };
}

void TfrmMain::mniNQueryHisDataClick() {
    QAction* item = menus_->item(QStringLiteral("mniNQueryHisData"));
    if (!isVisible() || (item && !item->isVisible()))
        return;
    queryWindows_->openHistoryQuery(
        QueriesNumberOrZero(operator_->text(offsetof(TROperator, init_date))));
}

void TfrmMain::NShowCodeBailInfoClick() {
    if (isVisible())
        queryWindows_->showMarginRates(
            QDir(accountFolder_).filePath(QStringLiteral("BailInfo.csv")));
}

void TfrmMain::OpenEntrustLog() {
    QString folder = accountFolder_;
    while (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    queryWindows_->showOrderLog(folder);
}

void TfrmMain::mniNPersonLinkClick() {
    if (isVisible())
        queryWindows_->openPersonalLinks(programFolder_ + QStringLiteral("CommonLink.csv"));
}

void TfrmMain::mniNAboutClick() {
    if (isVisible())
        queryWindows_->openAbout();
}

void TfrmMain::NSelfExchPriceSelectClick() {
    QAction* item = menus_->item(QStringLiteral("NSelfExchPriceSelect"));
    if (!item || !item->isVisible())
        return;
    if (ControlTag::hint(item).isEmpty()) {
        const int page = pgcPrice_->currentIndex();
        ControlTag::setHint(item, QString::number(page >= 2 && page <= 4 ? 10 + page : 11));
    }
    OpenOwnListDialog(ControlTag::hint(item).toInt());
}

void TfrmMain::OpenOwnListDialog(int kind) {
    if (!isVisible())
        return;
    QStringList contracts;
    if (kind != QuotePages::OwnArbit)
        contracts = marginLineTexts();
    QString folder = accountFolder_;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    if (queryWindows_->openOwnListDialog(kind, contracts, folder) != 1)
        return;
    if (kind == QuotePages::OwnSingle || kind == QuotePages::OwnArbit)
        LoadOwnQuoteList(kind);
    else
        LoadExchangePages();
    SubscribeVisibleQuotes();
}

void TfrmMain::startupProgressStage(int stage) {
    if (TfrmWaitting2* progress = queryWindows_->startupProgress())
        WindowMessages::post(progress, MsgLoginStep, stage, stage);
    LetMessagesRun();
}

bool TfrmMain::commFiledFlag(int number) const {
    return number >= 1 && number <= 4 && commFiledFlags_[static_cast<std::size_t>(number - 1)];
}

void TfrmMain::QueryHistoryEntrusts(int startDate, int endDate, const QString& position) {
    if (!TradeComm())
        return;
    QueryInput input = historyQueryInput(startDate, endDate, position);
    FixedText::write(input.statusFilter, kQueryAllStatuses);
    TradeComm()->QueryHistoryEntrusts(input);
}

void TfrmMain::QueryHistoryTrades(int startDate, int endDate, const QString& position) {
    if (TradeComm())
        TradeComm()->QueryHistoryTrades(historyQueryInput(startDate, endDate, position));
}

void TfrmMain::QueryHistoryTransfers(int startDate, int endDate) {
    if (TradeComm())
        TradeComm()->QueryHistoryTransfers(historyQueryInput(startDate, endDate, QString()));
}

QueryInput TfrmMain::historyQueryInput(int start, int end, const QString& position) const {
    QueryInput input = StartupQueryInput();
    input.date = start;
    input.endDate = end;
    FixedText::write(input.positionStr, position.toStdString());
    return input;
}

void TfrmMain::addGridColumns(StringGrid& grid, int layout) {
    if (const TradeGridLayout* design = TradeGridLayoutFor(layout))
        AddTradeGridColumns(grid, *design);
}

QStringList TfrmMain::marginLineTexts() const {
    QStringList lines;
    for (const std::string& line : marginLines_)
        lines << QString::fromStdString(line);
    return lines;
}

void TfrmMain::QueryArbitContracts(int exchange) {
    if (exchange == -1) {
        queryWindows_->reloadArbitCodes();
        return;
    }
    if (!TradeComm() || exchange < 1 || exchange > 4)
        return;
    QueryInput input = StartupQueryInput();
    input.exchangeNo = exchange;
    TradeComm()->QueryArbitContracts(input);
}
