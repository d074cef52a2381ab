#include <QAction>
#include <QDir>
#include <QTabWidget>
#include <cstddef>

#include "ControlTag.h"
#include "FixedText.h"
#include "QueryInput.h"
#include "QueryWindows.h"
#include "TFuturesZ4Comm.h"
#include "TfrmMain.h"
#include "TfrmWaitting2.h"
#include "TradeGridColumnMaps.h"
#include "TradeQueryPages.h"
#include "WindowMessages.h"

namespace {

// The status filter of the history entrusts: every status.
constexpr const char* kAllStatuses = "0123456789CD";

int NumberOrZero(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

} // namespace

void TfrmMain::addQueryWindowServices(TradeQueryPages::Services& services) {
    queryWindows_ = std::make_unique<QueryWindows>(*this, this);
    services.historyShowing = [this] { return queryWindows_->historyShowing(); };
    services.historyGrid = [this](const QString& name) { return queryWindows_->historyGrid(name); };
    services.queryArbitContracts = [this](int exchange) { QueryArbitContracts(exchange); };
}

void TfrmMain::mniNQueryHisDataClick() {
    QAction* item = menus_->item(QStringLiteral("mniNQueryHisData"));
    if (!isVisible() || (item && !item->isVisible()))
        return;
    queryWindows_->openHistoryQuery(NumberOrZero(operator_.text(offsetof(TROperator, init_date))));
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
    if (kind != 1)
        contracts = MarginLines();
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
        WindowMessages::post(progress, TfrmWaitting2::MsgProgressStep, stage, stage);
    LetMessagesRun();
}

bool TfrmMain::StayOnTop() const {
    return operator_.record().StayOnTop != 0;
}

bool TfrmMain::CommFiledFlag(int number) const {
    return number >= 1 && number <= 4 && commFiledFlags_[static_cast<std::size_t>(number - 1)];
}

void TfrmMain::QueryHistoryEntrusts(int start, int end, const QString& position) {
    if (!tradeComm_)
        return;
    QueryInput input = historyQueryInput(start, end, position);
    FixedText::write(input.statusFilter, kAllStatuses);
    tradeComm_->QueryHistoryEntrusts(input);
}

void TfrmMain::QueryHistoryTrades(int start, int end, const QString& position) {
    if (tradeComm_)
        tradeComm_->QueryHistoryTrades(historyQueryInput(start, end, position));
}

void TfrmMain::QueryHistoryTransfers(int start, int end) {
    if (tradeComm_)
        tradeComm_->QueryHistoryTransfers(historyQueryInput(start, end, QString()));
}

QueryInput TfrmMain::historyQueryInput(int start, int end, const QString& position) const {
    QueryInput input = StartupQueryInput();
    input.date = start;
    input.endDate = end;
    FixedText::write(input.positionStr, position.toStdString());
    return input;
}

bool TfrmMain::CheckQueryRate() {
    return tradePages_->Guard().CheckQueryRate();
}

QColor TfrmMain::GetStatusColor(const QString& statusText) const {
    return tradePages_->Colors().GetStatusColor(statusText);
}

int TfrmMain::ExportToCsv(StringGrid* grid) {
    return tradePages_->CommGrid().ExportToCsv(grid);
}

void TfrmMain::AddGridColumns(StringGrid& grid, int layout) {
    if (const TradeGridLayout* design = TradeGridLayoutFor(layout))
        AddTradeGridColumns(grid, *design);
}

QStringList TfrmMain::MarginLines() const {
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
    if (!tradeComm_ || exchange < 1 || exchange > 4)
        return;
    QueryInput input = StartupQueryInput();
    input.exchangeNo = exchange;
    tradeComm_->QueryArbitContracts(input);
}
