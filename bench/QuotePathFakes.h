/*
 * Carries each quote from the receive side of the link into the quote worker's queue, and each
 * record given to the window on to the pages. Subscriptions run the other way, from the window to
 * the link object. The objects at both ends are borrowed through raw pointers that start null, so
 * a benchmark has to set them before anything flows. The atomic counters tell how many records
 * were queued, lost and applied; most other calls are answered with constants or ignored.
 */
#pragma once

// The main window as the push link, the quote worker and the quote pages see it, for
// the benchmarks that run the quote path without the window.

#include <atomic>
#include <string>
#include <vector>

#include "FakeCommHost.h"
#include "IPushTargets.h"
#include "IQuotePagesSettings.h"
#include "IQuotePagesWindow.h"
#include "IQuotePushLink.h"
#include "IReceiveForwarding.h"
#include "IReceiveRouting.h"
#include "IWorkerWindow.h"
#include "QuotePages.h"
#include "TFuturesZ4Comm.h"
#include "TRCThreadManager.h"

namespace bench {

// The receive events of the main window: quotes go to the quote worker.
class QuoteQueueHost : public IReceiveRouting, public IReceiveForwarding, public IPushTargets {
public:
    ReceiveModes Modes() const override { return {}; }
    int FundAccountNumber() const override { return 80001; }
    void CheckServerLog(const std::string&, int, int) override {}
    void ForwardToEntrustPlugin(const void*, int, int, int) override {}
    void ForwardToClientCondition(const void*, int, int) override {}
    void ServerConditionAnswer(const void*, int, int, int) override {}
    void SendToOutside(OutsideLibrary, const void*, int, int, int) override {}
    void QueryFund() override {}
    // Without `workers` the record is dropped and neither counter moves. Otherwise each call
    // raises exactly one of them: `queued` when Enqueue accepts the record, `lost` when it
    // refuses.
    void EnqueueQuote(const void* data, int length, QueueKind kind) override {
        if (!workers)
            return;
        if (workers->QuoteWorker()->Enqueue(data, length, kind))
            queued.fetch_add(1, std::memory_order_relaxed);
        else
            lost.fetch_add(1, std::memory_order_relaxed);
    }
    void EnqueueBack(const void*, int, QueueKind) override {}
    void AppendSystemMessage(const QString&) override {}

    // Not owned, and a plain pointer: set it before another thread can deliver quotes.
    TRCThreadManager* workers = nullptr;
    // Relaxed counting gives right totals but orders no other data, so a count read elsewhere does
    // not show that the record's other effects are visible.
    std::atomic<long> queued{0};
    std::atomic<long> lost{0};
};

class PushHost : public FakeCommHost {
public:
    // Refers to the one `receiver` below on every call, so its counters gather everything that
    // came through this host.
    ReceivingSide Receivers() override { return ReceivingSide::Of(receiver); }
    QuoteQueueHost receiver;
};

class QuoteWindow : public IWorkerWindow,
                    public IQuotePushLink,
                    public IQuotePagesSettings,
                    public IQuotePagesWindow {
public:
    // Counted only after QuoteArrived has returned, so `applied` never includes a record the pages
    // are still handling.
    void ApplyQuote(const THqData& record) override {
        pages->QuoteArrived(record);
        applied.fetch_add(1, std::memory_order_relaxed);
    }
    // Leaves `applied` alone, which therefore counts THqData records only.
    void ApplyArbitQuote(const TArbitHqData& record) override { pages->ArbitQuoteArrived(record); }
    void ApplyEntrustBack(const TEntrustBackData&, const QString&) override {}
    void ApplyTradeBack(const TTradeBackData&, const QString&) override {}
    void ApplyConditionPush(const TConditionPushData&) override {}
    void DispatchAnswer(int, int, const QString&, TBizUnpacker&) override {}

    // True whatever the state of `push`, which the two calls below use without a check.
    bool IsPushLinkUp() const override { return true; }
    void SubscribeQuoteCodes(const std::vector<std::string>& codes, int pushType) override {
        push->SubscribeContracts(codes, pushType);
    }
    void UnsubscribeQuoteCodes(const std::vector<std::string>& codes, int pushType) override {
        push->UnsubscribeContracts(codes, pushType);
    }
    void QueryQuoteSnapshots(const std::vector<std::string>&) override {}
    void QueryArbitQuoteSnapshots(const std::vector<std::string>&) override {}
    QString AccountFolder() const override { return folder; }
    bool EnableExchCode() const override { return false; }
    bool UsePriceLink() const override { return false; }
    bool English() const override { return false; }
    void AppLog(const QString&) override {}
    void QuoteRowClicked(StringGrid&, int, const QString&) override {}
    void PriceLinkFromQuote(const QuotePriceLink&) override {}
    void PriceLinkFromArbit(const ArbitPriceLink&) override {}
    void QuoteMenuCommand(const QString&, int) override {}

    // Neither pointer is owned or checked: `pages` must be set before the first quote, `push`
    // before the first subscription.
    QuotePages* pages = nullptr;
    TFuturesZ4Comm* push = nullptr;
    QString folder;
    std::atomic<long> applied{0};
};

} // namespace bench
