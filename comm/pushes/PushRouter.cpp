/*
 * Passes each decoded record to the worker queues, the plug-in and the outside libraries, as the
 * modes allow. Quotes go to the quote queue whatever the modes, while entrust and trade returns
 * share RouteReturn, which picks queue or plug-in by account and agent mode. Records are handed on
 * as address and length, with a queue kind or command code telling the receiver which layout it
 * gets.
 */
#include "PushRouter.h"

#include "FixedText.h"
#include "IPushTargets.h"
#include "IReceiveForwarding.h"
#include "PluginHostCodes.h"

namespace {

// Builds the key by which a pushed order is matched. Direction and open/close are read from
// display text, so a text without the looked-for character counts as not buy or not open.
OrderMatchKey KeyOfPush(const TEntrustBackData& record) {
    OrderMatchKey key;
    key.fundAccount = record.fundAccount;
    key.contract = FixedText::readTrimmed(record.contractCode);
    // The record's texts read as UTF-8 already.
    key.buy = QString::fromStdString(FixedText::readTrimmed(record.directionText))
                  .contains(QStringLiteral("买"));
    key.open = QString::fromStdString(FixedText::readTrimmed(record.openCloseText))
                   .contains(QStringLiteral("开"));
    key.lots = record.entrustAmount;
    return key;
}

} // namespace

void PushRouter::OnQuote(const THqData& record) {
    constexpr int length = sizeof record;
    targets_.EnqueueQuote(&record, length, QueueKind::Quote);
    if (modes_.entrustPluginLoaded)
        forwarding_.ForwardToEntrustPlugin(&record, length, PluginCommand::Quote, 0);
    if (modes_.clientConditionBound)
        forwarding_.ForwardToClientCondition(&record, length, static_cast<int>(QueueKind::Quote));
    // Being bound is not enough here: the batch library must also have asked for quotes.
    if (modes_.batchOrderBound && modes_.batchWantsQuotes)
        forwarding_.SendToOutside(IReceiveForwarding::OutsideLibrary::BatchOrder, &record, length,
                                  PluginCommand::Quote, 0);
}

void PushRouter::OnArbitQuote(const TArbitHqData& record) {
    constexpr int length = sizeof record;
    targets_.EnqueueQuote(&record, length, QueueKind::ArbitQuote);
    if (modes_.clientConditionBound)
        forwarding_.ForwardToClientCondition(&record, length,
                                             static_cast<int>(QueueKind::ArbitQuote));
}

void PushRouter::RouteReturn(const void* record, int length, int fundAccount, bool fill) {
    const QueueKind kind = fill ? QueueKind::TradeBack : QueueKind::EntrustBack;
    const bool ownAccount = fundAccount == targets_.FundAccountNumber();
    // A return goes to the queue or to the plug-in, not both. Own account 1001 without agent mode
    // is queued; account 1002, or 1001 in agent mode, goes to the plug-in.
    if (!modes_.agentMode && ownAccount)
        targets_.EnqueueBack(record, length, kind);
    else
        forwarding_.ForwardToEntrustPlugin(record, length, PluginCommand::Return, fill ? 1 : 0);
    if (modes_.clientConditionBound)
        forwarding_.ForwardToClientCondition(record, length, static_cast<int>(kind));
    // Tests the account but not agent mode, so own returns reach the trade card in both cases. The
    // flag tells a fill (3) from an entrust return (2).
    if (modes_.tradeCardBound && ownAccount)
        forwarding_.SendToOutside(IReceiveForwarding::OutsideLibrary::TradeCard, record, length,
                                  PluginCommand::Return, fill ? 3 : 2);
    // Only a signal with the message's return code: no record is passed, and the account is not
    // tested.
    if (modes_.batchOrderBound && modes_.batchPageActive && !modes_.miniWindowExists &&
        !modes_.agentMode)
        forwarding_.SendToOutside(IReceiveForwarding::OutsideLibrary::BatchOrder, nullptr, 0,
                                  PluginCommand::Return, returnCode_);
}

void PushRouter::OnEntrustBack(const TEntrustBackData& record) {
    // Reported before routing and without an account test, so orders of other accounts are
    // announced too.
    targets_.OrderStatusPushed(record.entrustNo, KeyOfPush(record), record.status);
    RouteReturn(&record, sizeof record, record.fundAccount, false);
}

void PushRouter::OnTradeBack(const TTradeBackData& record) {
    RouteReturn(&record, sizeof record, record.fundAccount, true);
}

void PushRouter::OnSystemMessage(const QString& entry) {
    targets_.AppendSystemMessage(entry);
}

// Condition pushes share the queue of the returns, told apart by their kind.
void PushRouter::OnConditionPush(const TConditionPushData& record) {
    targets_.EnqueueBack(&record, sizeof record, QueueKind::ConditionPush);
}
