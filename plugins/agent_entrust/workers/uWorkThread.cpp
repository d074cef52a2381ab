/*
 * Carries answers, quotes and order returns from the threads that receive them to the UI thread.
 * EnqueueEntry copies an item into the ring under the queue lock and wakes the worker; processNext
 * takes the head, runs HandOver on the UI thread without the lock and pops the node afterwards.
 * The static hand-over functions decode the payload and call the window's interfaces.
 * TRCThreadManager owns the three workers, so the pointers it gives out are null before
 * StartWorkers and after StopWorkers.
 */
#include "uWorkThread.h"

#include <algorithm>
#include <cstring>

#include <QString>
#include <QStringList>

#include "BizPacket.h"
#include "ClockStamp.h"
#include "ComposedText.h"
#include "FixedText.h"
#include "IAgentAnswerHandlers.h"
#include "IAgentQuoteTarget.h"
#include "IAgentReturnTarget.h"
#include "PushRecords.h"
#include "ServerFunctions.h"
#include "Z4Ptr.h"
#include "Z4SDK.h"
#include "uRCTradeProc.h"
#include "uTranslation.h"

namespace {

// Tags of the middleware message that carries the answer to 1062.
constexpr int kTagReturnCode = 7;
constexpr int kTagBody = 8;
constexpr int kTagMarker = 12;

// A payload read as a record: copied up to the record's size into a zeroed one, so a
// short payload never reads past its end.
template <typename Record> Record RecordOf(const AgentQueueNode& node) {
    Record record{};
    // The fields a short payload doesn't reach stay zero, and bytes beyond the record's size are
    // ignored.
    if (node.data && node.length > 0)
        std::memcpy(&record, node.data.get(),
                    std::min(sizeof record, static_cast<std::size_t>(node.length)));
    return record;
}

std::string WorkWord(const char* text) {
    return TransText(std::string(text), '2');
}

// A word of the return texts and its value, joined by the colon the system writes there.
QString WorkLabelled(const char* word, const QString& value, const char* colon = "：") {
    return ComposedText::Labelled(QString::fromStdString(WorkWord(word)), value,
                                  QString::fromUtf8(colon));
}

QString WorkBracketed(const QString& text) {
    return QLatin1Char('[') + text + QLatin1Char(']');
}

// "委托号：[1001] ", the head of every return text.
QString WorkHead(std::int32_t entrustNo) {
    return WorkLabelled("委托号", WorkBracketed(QString::number(entrustNo))) + QLatin1Char(' ');
}

} // namespace

// ---- TBaseProessThread

TBaseProessThread::TBaseProessThread() = default;

TBaseProessThread::~TBaseProessThread() {
    stop();
}

// An empty item is valid, even with a null pointer; a negative length, or a positive one without
// data, is refused before the ring is touched.
bool TBaseProessThread::EnqueueEntry(const void* data, int length, int code, int flag, int kind) {
    if (length < 0 || (length > 0 && !data))
        return false;
    char stamp[sizeof AgentQueueNode::time];
    // Stamped before the lock is taken, so the time is that of arrival and not of the end of a
    // wait for the lock.
    ClockStamp::Write(stamp);
    try {
        std::lock_guard guard(queueLock_);
        AgentQueueNode& node = ring_.WriteNode();
        node.kind = kind;
        std::memcpy(node.time, stamp, sizeof node.time);
        node.code = code;
        node.flag = flag;
        StorePayload(node, data, length);
        // Committed last: if storing the payload throws, the half-filled node never becomes an
        // item the worker could take.
        ring_.CommitWrite();
    } catch (...) {
        return false;
    }
    // Woken after the lock is released, so the worker doesn't run straight into it when hasWork
    // looks at the ring.
    wake();
    return true;
}

void TBaseProessThread::ClearQueue() {
    std::lock_guard guard(queueLock_);
    ring_.Clear();
}

int TBaseProessThread::NodeCount() const {
    std::lock_guard guard(queueLock_);
    return ring_.Size();
}

bool TBaseProessThread::IsQueueEmpty() const {
    std::lock_guard guard(queueLock_);
    return ring_.Empty();
}

bool TBaseProessThread::hasWork() {
    return !IsQueueEmpty();
}

// The node is only looked at here and popped after its hand-over. Until then it stays the head,
// which keeps the items in order and lets HandOver read it without the lock.
void TBaseProessThread::processNext() {
    AgentQueueNode* node = nullptr;
    {
        std::lock_guard guard(queueLock_);
        node = ring_.Head();
        if (!node)
            return;
    }
    // A hand-over that a stop cancelled leaves the node where it is; the items left
    // are freed with the ring.
    const bool handed = runOnUiThreadAndWait([&] {
        // Caught inside the step, so a failed hand-over still counts as done and its node is
        // popped; otherwise the same item would come up again and block those behind it.
        try {
            HandOver(*node);
        } catch (...) {
            // A bad item is dropped; the next one is handed over normally.
        }
    });
    if (handed) {
        std::lock_guard guard(queueLock_);
        ring_.Pop(node);
    }
}

// ---- TTradeAnswerThreadProc

TTradeAnswerThreadProc::~TTradeAnswerThreadProc() {
    // The worker calls this class's HandOver and uses its reference member, so it must have ended
    // before this part of the object goes; the stop() in the base destructor would come too late.
    stop();
}

// Two payload forms end in the same dispatcher. For ReplaceEntrust the return code, marker and
// body are read out of a middleware message; for other codes the payload is the business packet
// itself, the return code is the node's flag and the marker is 0.
void TTradeAnswerThreadProc::HandOverAnswer(IAgentAnswerHandlers& handlers,
                                            const AgentQueueNode& node) {
    // Nodes are reused and keep their buffer, so the length, not the pointer, tells whether this
    // item has a payload.
    const char* payload = node.length > 0 ? node.data.get() : "";
    const auto payloadLength = static_cast<std::size_t>(std::max(node.length, 0));
    if (node.code == ServerFunction::ReplaceEntrust) {
        // The host hands this answer over as the whole middleware message.
        const auto message = Z4Ptr<IESBMessage>::adopt(NewESBMessage(0));
        // A payload that can't be loaded as a message is dropped without an answer to the
        // handlers.
        if (!message || message->LoadPacket(payload, static_cast<int>(payloadLength)) != 0)
            return;
        const int returnCode = message->ItemByTag(kTagReturnCode)->ItemInt(0);
        if (returnCode == -1 || returnCode == 1)
            return; // the host has shown the outcome on its message line
        const int marker = message->ItemByTag(kTagMarker)->ItemInt(0);
        int bodyLength = 0;
        const void* body = message->ItemByTag(kTagBody)->ItemRaw(&bodyLength, 0);
        // An answer without a body is still dispatched, with an empty packet, so the handlers
        // learn its return code.
        if (!body || bodyLength < 0)
            bodyLength = 0;
        const char* bytes = body ? static_cast<const char*>(body) : "";
        const auto length = static_cast<std::size_t>(bodyLength);
        const std::unique_ptr<TBizUnpacker> reader = CreateBizUnpacker(bytes, length);
        reader->Open(bytes, length);
        TProcessRecvData::DispatchAnswer(handlers, node.code, returnCode, *reader, marker,
                                         node.time);
        return;
    }
    const std::unique_ptr<TBizUnpacker> reader = CreateBizUnpacker(payload, payloadLength);
    reader->Open(payload, payloadLength);
    TProcessRecvData::DispatchAnswer(handlers, node.code, node.flag, *reader, 0, node.time);
}

// ---- TRealTimePriceThreadProc

TRealTimePriceThreadProc::~TRealTimePriceThreadProc() {
    stop();
}

void TRealTimePriceThreadProc::HandOverQuote(IAgentQuoteTarget& target,
                                             const AgentQueueNode& node) {
    // The panel's price follows the quote even while the five-level frame is hidden, so this comes
    // before the check.
    target.FollowQuotePrice(node.data.get(), static_cast<std::size_t>(std::max(node.length, 0)));
    if (!target.LevelPriceShown())
        return;
    // The length alone tells the two records apart: exactly the size of THqData is a single quote,
    // and whatever else arrives, shorter payloads included, is read as a combination quote.
    if (node.length == static_cast<int>(sizeof(THqData)))
        target.ShowQuote(RecordOf<THqData>(node));
    else
        target.ShowCombinationQuote(RecordOf<TArbitHqData>(node));
}

// ---- TRealBackProcessThread

TRealBackProcessThread::~TRealBackProcessThread() {
    stop();
}

namespace {

// The order grid a return may update now, by the page in front: the entrust page only with its
// detail list ticked, the query page only on its first sub-page.
IAgentReturnTarget::Grid ReturnGrid(const IAgentReturnTarget& target) {
    switch (target.ActivePage()) {
    case IAgentReturnTarget::Page::Entrust:
        return target.EntrustDetailShown() ? IAgentReturnTarget::Grid::EntrustDetail
                                           : IAgentReturnTarget::Grid::None;
    case IAgentReturnTarget::Page::Query:
        return target.QuerySubPage() == IAgentReturnTarget::QueryEntrustPage
                   ? IAgentReturnTarget::Grid::QueryEntrust
                   : IAgentReturnTarget::Grid::None;
    default:
        return IAgentReturnTarget::Grid::None;
    }
}

// Looks at the sub-page alone, not at the page in front. With the entrust page in front and the
// query page left on its deal sub-page, a return still asks for a refresh.
bool DealOrFundPageActive(const IAgentReturnTarget& target) {
    const int page = target.QuerySubPage();
    return page == IAgentReturnTarget::QueryDealPage ||
           page == IAgentReturnTarget::QueryFundHoldPage;
}

// Up to 15 significant digits without trailing zeros: 3.0 becomes "3" and 2.5 stays "2.5".
std::string WorkNumberText(double value) {
    return QString::number(value, 'g', 15).toStdString();
}

} // namespace

void TRealBackProcessThread::HandOverReturn(IAgentReturnTarget& target,
                                            const AgentQueueNode& node) {
    // Kind 0 is a status and 1 a fill; a node of another kind does nothing.
    if (node.kind == 0) {
        const auto record = RecordOf<TEntrustBackData>(node);
        // The follow-ups come first. If they throw, the log line, the grid, the refresh and the
        // sound of this return are skipped, as processNext drops the whole item.
        target.OnPendingStatusPush(record);
        // A status without a text of its own (sent, partly filled, filled) writes no line:
        // the time stamp alone would be an empty line of the order log.
        if (const std::string text = StatusText(record); !text.empty())
            target.HostLog(text, 1);
        const IAgentReturnTarget::Grid grid = ReturnGrid(target);
        // The filled lots come with the status they explain: a partly filled row must not
        // offer the whole amount to a reprice until the deal return comes.
        if (grid != IAgentReturnTarget::Grid::None)
            target.UpdateEntrustRow(grid, record.entrustNo, std::to_string(record.businessAmount),
                                    record.status, record.fundAccount);
        if (DealOrFundPageActive(target) || grid != IAgentReturnTarget::Grid::None)
            target.RequestQueryRefresh();
        target.PlayStatusSound(record.status);
    } else if (node.kind == 1) {
        const auto record = RecordOf<TTradeBackData>(node);
        target.OnPendingFillPush(record);
        if (const std::string text = FillText(target, record); !text.empty())
            target.HostLog(text, 1);
        const IAgentReturnTarget::Grid grid = ReturnGrid(target);
        // The row's filled amount is replaced, not added to, so it gets totalBusinessAmount, while
        // the log line shows the lots field.
        if (grid != IAgentReturnTarget::Grid::None)
            target.UpdateEntrustRow(grid, record.entrustNo,
                                    std::to_string(record.totalBusinessAmount), record.status,
                                    record.fundAccount);
        // Unlike for a status, an updated grid alone asks for no refresh here.
        if (DealOrFundPageActive(target))
            target.RequestQueryRefresh();
        target.PlayStatusSound(record.status);
    }
}

// Untranslated, batch 12, entrust number 1001, local number A7 and status '2' give "委托批号：[12]
// 委托号：[1001] 下单成功：[本地单号：A7]". With a batch number of 0 or less the line starts at "委托号".
std::string TRealBackProcessThread::StatusText(const TEntrustBackData& record) {
    // A member's order of a group order is told as its batch's.
    const QString batch =
        record.batchNo > 0
            ? WorkLabelled("委托批号", WorkBracketed(QString::number(record.batchNo))) +
                  QLatin1Char(' ')
            : QString();
    const QString number = batch + WorkHead(record.entrustNo);
    const QString local = QString::fromStdString(FixedText::readTrimmed(record.localNo));
    const auto outcome = [&](const char* word, const QString& detail) {
        return (number + WorkLabelled(word, detail)).toStdString();
    };
    switch (record.status) {
    case '2':
        return outcome("下单成功", WorkBracketed(WorkLabelled("本地单号", local)));
    case '3':
    case '4':
    case '5':
    case '6':
        // Three lots withdrawn give "撤单成功：[撤单数量：3][本地单号:A7]": two brackets side by side, the
        // second with an ASCII colon.
        return outcome("撤单成功", WorkBracketed(QString::fromStdString(WorkWord("撤单数量：")) +
                                                 QString::number(record.withdrawAmount)) +
                                       WorkBracketed(WorkLabelled("本地单号", local, ":")));
    case 'D':
        return outcome("撤单废单", WorkBracketed(WorkLabelled("本地单号", local)));
    case '9':
        return outcome("下单废单", WorkBracketed(WorkLabelled("本地单号", local)));
    default:
        return std::string();
    }
}

std::string TRealBackProcessThread::FillText(const IAgentReturnTarget& target,
                                             const TTradeBackData& record) {
    if (record.status != '7' && record.status != '8')
        return std::string();
    const std::string code = FixedText::readTrimmed(record.contract);
    const auto field = [](const auto& text) {
        return QString::fromStdString(FixedText::readTrimmed(text));
    };
    // Direction, open/close and hedge texts are translated; the contract code, the local number
    // and the deal number are identifiers and go out as received, only trimmed.
    const auto term = [&](const auto& text) { return TransText(field(text), '2'); };
    // The order here is the order in the line. The price is formatted with step 0, so it takes the
    // decimals of the contract list.
    const QStringList pieces = {
        WorkLabelled("资金帐号", QString::number(record.fundAccount)),
        QString::fromStdString(code),
        term(record.directionText),
        term(record.openCloseText),
        WorkLabelled(" 成交价格",
                     QString::fromStdString(target.FormatPriceByStep(code, 0, record.price))),
        WorkLabelled(" 数量", QString::fromStdString(WorkNumberText(record.lots))),
        WorkLabelled(" 本地单号", field(record.localNo)),
        term(record.hedgeText),
        WorkLabelled(" 成交编号", field(record.dealNo)),
    };
    return (WorkHead(record.entrustNo) + QString::fromStdString(WorkWord("回报")) +
            QStringLiteral("[ ") + ComposedText::Joined(pieces, QStringLiteral(",")) +
            QLatin1Char(']'))
        .toStdString();
}

// ---- TRCThreadManager

TRCThreadManager::~TRCThreadManager() {
    StopWorkers();
}

// The workers keep references to the three targets, which must outlive StopWorkers. A second call
// replaces each worker, and what the old one still had queued is lost.
void TRCThreadManager::StartWorkers() {
    answer_ = std::make_unique<TTradeAnswerThreadProc>(answers_);
    quote_ = std::make_unique<TRealTimePriceThreadProc>(quotes_);
    back_ = std::make_unique<TRealBackProcessThread>(returns_);
}

// Without workers this does nothing, so the destructor may follow an explicit stop.
void TRCThreadManager::StopWorkers() {
    // Each worker is told to stop, woken and waited for as its object goes.
    answer_.reset();
    quote_.reset();
    back_.reset();
}
