/*
 * A push sink that carries the modes and return code of one message and routes that message's
 * records by them.
 */
#pragma once

#include "IPushSink.h"
#include "ReceiveModes.h"

class IPushTargets;
class IReceiveForwarding;

// Sends each decoded push record where the main window's modes say.
class PushRouter final : public IPushSink {
public:
    PushRouter(IPushTargets& targets, IReceiveForwarding& forwarding, const ReceiveModes& modes,
               int returnCode)
        : targets_(targets), forwarding_(forwarding), modes_(modes), returnCode_(returnCode) {}

    void OnQuote(const THqData& record) override;
    void OnArbitQuote(const TArbitHqData& record) override;
    void OnEntrustBack(const TEntrustBackData& record) override;
    void OnTradeBack(const TTradeBackData& record) override;
    void OnSystemMessage(const QString& entry) override;
    void OnConditionPush(const TConditionPushData& record) override;

private:
    void RouteReturn(const void* record, int length, int fundAccount, bool fill);

    // Held by reference, so both must outlive the router.
    IPushTargets& targets_;
    IReceiveForwarding& forwarding_;
    // A copy, so the rows of a message are routed alike even if the window's modes change
    // meanwhile.
    ReceiveModes modes_;
    int returnCode_;
};
