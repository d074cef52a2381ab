/*
 * Sends history queries over the trade link and lends the caller the trade pages' rate check, CSV
 * export and status colours. Each query fetches the link anew, fills a fresh input from the
 * session and hands it over; with no link it ends without a message. The query methods do not
 * check the rate themselves, so a caller that wants the limit asks CheckQueryRate first.
 */
#include "HistoryQueries.h"

#include <cstddef>

#include "AccountSession.h"
#include "FixedText.h"
#include "MainWidgets.h"
#include "QueryInput.h"
#include "StatusColors.h"
#include "TFuturesZ4Comm.h"
#include "TRCCommnGrid.h"
#include "TradeGridColumnMaps.h"
#include "TradeLinkSupervisor.h"
#include "TradeQueryGuard.h"
#include "TradeQueryPages.h"

namespace {

// The status filter of the history entrusts: every status.
constexpr const char* kQueryAllStatuses = "0123456789CD";

} // namespace

bool HistoryQueries::IsLinkUp(int link) const {
    return links_.IsLinkUp(link);
}

bool HistoryQueries::commFiledFlag(int number) const {
    // Numbers count from 1: 1 reads slot 0 and 4 reads slot 3, while 0 or 5 gives false before the
    // array is touched.
    return number >= 1 && number <= 4 && commFiledFlags_[static_cast<std::size_t>(number - 1)];
}

bool HistoryQueries::CheckQueryRate() {
    TradeQueryPages* pages = widgets_.tradePages;
    // Without trade pages there is no guard to ask, and the query is let through.
    return !pages || pages->Guard().CheckQueryRate();
}

void HistoryQueries::QueryHistoryEntrusts(int startDate, int endDate, const QString& position) {
    TFuturesZ4Comm* comm = links_.TradeComm();
    if (!comm)
        return;
    QueryInput input = historyQueryInput(startDate, endDate, position);
    // Set after historyQueryInput, which builds the whole input anew; only the entrust query
    // carries this filter.
    FixedText::write(input.statusFilter, kQueryAllStatuses);
    comm->QueryHistoryEntrusts(input);
}

void HistoryQueries::QueryHistoryTrades(int startDate, int endDate, const QString& position) {
    if (TFuturesZ4Comm* comm = links_.TradeComm())
        comm->QueryHistoryTrades(historyQueryInput(startDate, endDate, position));
}

void HistoryQueries::QueryHistoryTransfers(int startDate, int endDate) {
    if (TFuturesZ4Comm* comm = links_.TradeComm())
        comm->QueryHistoryTransfers(historyQueryInput(startDate, endDate, QString()));
}

QueryInput HistoryQueries::historyQueryInput(int start, int end, const QString& position) const {
    QueryInput input = session_.NewQuery();
    input.date = start;
    input.endDate = end;
    FixedText::write(input.positionStr, position.toStdString());
    return input;
}

int HistoryQueries::ExportGrid(StringGrid* grid) {
    TradeQueryPages* pages = widgets_.tradePages;
    // -1 tells the caller that there were no trade pages to export with.
    return pages ? pages->CommGrid().ExportToCsv(grid) : -1;
}

void HistoryQueries::addGridColumns(StringGrid& grid, int layout) {
    // A layout number without a design leaves the grid as it is.
    if (const TradeGridLayout* design = TradeGridLayoutFor(layout))
        AddTradeGridColumns(grid, *design);
}

QColor HistoryQueries::GetStatusColor(const QString& statusText) const {
    TradeQueryPages* pages = widgets_.tradePages;
    // The default QColor is invalid, so a caller can tell "no colour" with isValid().
    return pages ? pages->Colors().GetStatusColor(statusText) : QColor();
}
