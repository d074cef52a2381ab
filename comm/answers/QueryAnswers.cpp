/*
 * Handles the answers to queries for funds, holds, entrusts, trades, transfers, bills and
 * arbitrage contracts. A failed answer is reported and goes no further. A successful one updates
 * the message line or host state and, for the grid queries, is written to the grid that
 * QueryGridTargetOf picks from the page state. The handlers share one reader with a moving row
 * position, so they rewind it between consumers that need the first row. Bill and arbitrage
 * answers fill no grid; they store their data and ask the host for the next query.
 */
#include <vector>

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include "AnswerSide.h"
#include "AnswerText.h"
#include "BizPacket.h"
#include "GbkText.h"
#include "IAccountAnswerHost.h"
#include "IQueryGridAnswerHost.h"
#include "ServerFunctions.h"
#include "TProcessRecvData.h"

namespace {

using Answer = TProcessRecvData::Answer;

// These values must match the activeTradePage numbers the host reports. The fund-and-hold page
// shows funds only while its fund option is set.
constexpr int kPendingOrdersPage = 0;
constexpr int kEntrustQueryPage = 1;
constexpr int kFundPage = 3;
constexpr int kFundHoldPage = 4;

// A failure goes to the return-message line and leaves grids, files and texts alone.
bool Failed(const Answer& answer, const char* operation) {
    if (answer.returnCode == 0) {
        return false;
    }
    answer.side.messages->ShowReturnMessage(
        0, AnswerText::Failure(QString::fromUtf8(operation), answer.reader));
    return true;
}

void Succeeded(const Answer& answer, const char* text) {
    answer.side.messages->ShowReturnMessage(1, AnswerText::Message(QString::fromUtf8(text)));
}

void ClearLine(const Answer& answer) {
    answer.side.messages->ShowReturnMessage(0, QString());
}

// The grid is chosen from the page state at the moment the answer arrives, not when the query was
// sent. If the user has moved to a page without a matching grid, nothing is filled.
void FillGrid(const Answer& answer, int function) {
    IQueryGridAnswerHost* host = answer.side.targets->QueryGridAnswerHost();
    if (!host) {
        return;
    }
    const QueryGridTarget target = QueryGridTargetOf(function, host->TradePageState());
    if (!target.gridName.empty()) {
        host->FillTradeGrid(target.gridName, answer.reader, target.layout);
    }
}

// One answer family: its messages and whether success clears the line instead.
struct PlainQuery {
    int function;
    const char* operation;
    const char* success; // nullptr: the line is cleared
};

// Queries that need nothing beyond a message and a grid fill. A new row also needs a case in
// QueryGridTargetOf, or its answer will report success without filling a grid.
constexpr PlainQuery kPlainQueries[] = {
    {ServerFunction::QueryFundFlow, "查流水", "『查流水』成功！"},
    {ServerFunction::QueryHistoryTransfers, "查历史转账", nullptr},
    {ServerFunction::QueryHistoryEntrusts, "查历史委托", nullptr},
    {ServerFunction::QueryTrades, "查成交", "『查成交』返回成功！"},
    {ServerFunction::QueryHistoryTrades, "查历史成交", nullptr},
};

// Runs the first table row with this function number; a number without a row does nothing at all.
void PlainAnswer(const Answer& answer, int function) {
    for (const PlainQuery& query : kPlainQueries) {
        if (query.function != function) {
            continue;
        }
        if (Failed(answer, query.operation)) {
            return;
        }
        if (query.success) {
            Succeeded(answer, query.success);
        } else {
            ClearLine(answer);
        }
        FillGrid(answer, function);
        return;
    }
}

// Accepts exactly "F1" to "F4". Case and length count, so "f1", "F5" and "F12" are refused.
bool IsExchangeCode(const std::string& code) {
    return code.size() == 2 && code[0] == 'F' && code[1] >= '1' && code[1] <= '4';
}

} // namespace

// Depends on its arguments alone, so the choice of grid can be checked without a window. An empty
// target means the answer has no grid to show in at present, which is a normal outcome and not an
// error.
QueryGridTarget QueryGridTargetOf(int function, const IQueryGridAnswerHost::PageState& state) {
    switch (function) {
    case ServerFunction::QueryFundFlow:
        return {"AdvGridQueryCurrent", ServerFunction::QueryFundFlow};
    case ServerFunction::QueryHistoryTransfers:
        return state.historyShowing
                   ? QueryGridTarget{"AdvGridQueryHisBank", ServerFunction::QueryHistoryTransfers}
                   : QueryGridTarget{};
    case ServerFunction::QueryHolds:
        // The lock dialog comes first: while it shows, it receives the holds even if page 0 is
        // active with its holds box ticked. The ordinary hold grid is the fallback, so a holds
        // answer always has a target.
        if (state.lockHoldShowing) {
            return {"AdvGrid_LockHold", 150300};
        }
        if (state.activeTradePage == kPendingOrdersPage && state.showHoldsTicked) {
            return {"AdvGridQueryHoldF", 150301};
        }
        return {"AdvGridQueryHold", ServerFunction::QueryHolds};
    case ServerFunction::QueryEntrusts:
        if (state.activeTradePage == kPendingOrdersPage) {
            return {"AdvGridEntrust", ServerFunction::QueryEntrusts};
        }
        if (state.activeTradePage == kEntrustQueryPage) {
            return {"AdvGridQueryEntrust", 0};
        }
        return {};
    case ServerFunction::QueryHistoryEntrusts:
        return state.historyShowing
                   ? QueryGridTarget{"AdvGridQueryHisEntrust", ServerFunction::QueryHistoryEntrusts}
                   : QueryGridTarget{};
    case ServerFunction::QueryTrades:
        return {"AdvGridQueryBusin", ServerFunction::QueryTrades};
    case ServerFunction::QueryHistoryTrades:
        return state.historyShowing
                   ? QueryGridTarget{"AdvGridQueryHisBusin", ServerFunction::QueryHistoryTrades}
                   : QueryGridTarget{};
    case ServerFunction::QueryFund:
        // Page 4 with the option off gives no target, while page 3 needs no option.
        if (state.activeTradePage == kFundPage ||
            (state.activeTradePage == kFundHoldPage && state.fundHoldOption)) {
            return {"AdvGridQueryFund", ServerFunction::QueryFund};
        }
        return {};
    default:
        return {};
    }
}

void TProcessRecvData::FundFlowAnswer(const Answer& answer) {
    PlainAnswer(answer, ServerFunction::QueryFundFlow);
}

void TProcessRecvData::HistoryTransfersAnswer(const Answer& answer) {
    PlainAnswer(answer, ServerFunction::QueryHistoryTransfers);
}

void TProcessRecvData::HistoryEntrustAnswer(const Answer& answer) {
    PlainAnswer(answer, ServerFunction::QueryHistoryEntrusts);
}

void TProcessRecvData::TradeQueryAnswer(const Answer& answer) {
    PlainAnswer(answer, ServerFunction::QueryTrades);
}

void TProcessRecvData::HistoryTradeAnswer(const Answer& answer) {
    PlainAnswer(answer, ServerFunction::QueryHistoryTrades);
}

void TProcessRecvData::PositionAnswer(const Answer& answer) {
    if (Failed(answer, "查持仓")) {
        return;
    }
    Succeeded(answer, "『查持仓』返回成功！");
    FillGrid(answer, ServerFunction::QueryHolds);
}

void TProcessRecvData::EntrustQueryAnswer(const Answer& answer) {
    if (Failed(answer, "查委托")) {
        return;
    }
    if (IQueryGridAnswerHost* host = answer.side.targets->QueryGridAnswerHost()) {
        // The host may move through the rows while it reads them. The second rewind puts the
        // reader back on the first row for the grid fill that follows.
        answer.reader.First();
        host->EntrustAnswerArrived(answer.reader);
        answer.reader.First();
    }
    Succeeded(answer, "『查委托』返回成功！");
    FillGrid(answer, ServerFunction::QueryEntrusts);
}

// Hands the funds to the host, stores the fetch balance in the session, fills the grid and then
// checks the alarms. The session is written even without a host, so the balance does not depend on
// a window being there.
void TProcessRecvData::FundAnswer(const Answer& answer) {
    if (Failed(answer, "查资金")) {
        return;
    }
    IQueryGridAnswerHost* host = answer.side.targets->QueryGridAnswerHost();
    if (host) {
        answer.reader.First();
        host->FundAnswerArrived(answer.reader);
    }
    // As received: the transfer page and the plug-ins read the operator's copy.
    answer.reader.First();
    answer.side.session->SetOperatorText(OperatorField::FetchBalance,
                                         AnswerText::Field(answer.reader, "fetch_balance"));
    Succeeded(answer, "『查资金』返回成功！");
    FillGrid(answer, ServerFunction::QueryFund);
    if (host) {
        // The grid fill shares this reader, so the alarm check needs a rewind to see the first
        // row.
        answer.reader.First();
        host->CheckFundAlarms(answer.reader);
    }
}

void TProcessRecvData::BillAnswer(const Answer& answer) {
    if (Failed(answer, "查询帐单")) {
        return;
    }
    IAccountAnswerHost* host = answer.side.targets->AccountAnswerHost();
    if (!host) {
        return;
    }
    TBizUnpacker& reader = answer.reader;
    // The presence of this field marks a bill that comes in pieces: the text is appended as it
    // stands, and vc_frame is handed to the next settlement query. No success message is shown on
    // this path.
    if (reader.FieldExists("l_customer_id")) {
        host->AppendBillText(AnswerText::Field(reader, "check_tab_data"));
        host->QuerySettlementBill(AnswerText::Field(reader, "vc_frame"));
        return;
    }
    // Without that field each remaining row is one line of the bill, so the line end is added
    // here. Reading starts at the reader's current row.
    for (; !reader.Eof(); reader.Next()) {
        host->AppendBillText(AnswerText::Field(reader, "check_tab_data") + "\r\n");
    }
    host->QuerySettlementBill("e");
    Succeeded(answer, "『查帐单』返回成功！");
}

// Writes the arbitrage contract codes of one exchange to a file in the account folder and then
// asks for the next query. Failures go to the entrust hint line rather than the return-message
// line.
void TProcessRecvData::ArbitContractsAnswer(const Answer& answer) {
    IAccountAnswerHost* host = answer.side.targets->AccountAnswerHost();
    if (answer.returnCode != 0) {
        if (host) {
            host->ShowEntrustHint(
                -1, AnswerText::Failure(QStringLiteral("查询组合合约代码"), answer.reader));
        }
        return;
    }
    ClearLine(answer);
    if (!host) {
        return;
    }
    TBizUnpacker& reader = answer.reader;
    std::vector<std::string> codes;
    std::string exchange;
    for (reader.First(); !reader.Eof(); reader.Next()) {
        codes.push_back(AnswerText::TrimmedField(reader, "arbicontract_id"));
        // Each row overwrites the exchange, so the last row decides the file name. The codes of
        // all rows go into that one file.
        exchange = AnswerText::TrimmedField(reader, "futu_exch_type");
    }
    // The exchange code names a file: only the four exchanges' files are written.
    if (codes.empty() || !IsExchangeCode(exchange)) {
        return;
    }
    QByteArray bytes;
    for (const std::string& code : codes) {
        bytes += QByteArray::fromStdString(GbkText::fromUtf8(code));
        bytes += "\r\n";
    }
    // Exchange "F1" gives the file "F1AC.dat". QSaveFile replaces an existing file only on commit,
    // so a failed or short write leaves the earlier contents in place.
    QSaveFile file(QDir(host->AccountFolder())
                       .filePath(QString::fromStdString(exchange) + QStringLiteral("AC.dat")));
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()) {
        file.commit();
    }
    // Runs whether or not the file could be written.
    host->QueryArbitContracts(-1);
}
