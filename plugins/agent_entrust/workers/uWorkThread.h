#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "AgentQueueNode.h"
#include "GrowingRing.h"
#include "WorkerThread.h"

class IAgentAnswerHandlers;
class IAgentQuoteTarget;
class IAgentReturnTarget;
struct TEntrustBackData;
struct TTradeBackData;

// The agent plug-in's queue-driven worker: producers on any thread copy an item into
// a ring that grows when full and never shrinks; the worker hands the items one by
// one to the UI thread and waits for each. The hand-over runs without the queue lock,
// so a producer on the UI thread never waits for a worker that waits for the UI.
//
// A concrete worker must call stop() in its own destructor.
class TBaseProessThread : public WorkerThread {
public:
    TBaseProessThread();
    ~TBaseProessThread() override;

    // Any thread. False (and the queue unchanged) when the item could not be queued.
    bool EnqueueEntry(const void* data, int length, int code, int flag, int kind);
    bool EnqueueAnswer(const void* data, int length, int code, int flag) {
        return EnqueueEntry(data, length, code, flag, -1);
    }
    // Drops every queued item; the node being written stays as the ring's only node.
    void ClearQueue();

    int NodeCount() const;
    bool IsQueueEmpty() const;

protected:
    // UI thread, while the worker waits; the node stays untouched by producers.
    virtual void HandOver(const AgentQueueNode& node) = 0;

private:
    bool hasWork() override;
    void processNext() override;

    mutable std::mutex queueLock_; // guards the ring, its positions and the node being written
    GrowingRing<AgentQueueNode> ring_;
};

// Opens each answer as a business packet and gives it to the answer dispatcher.
class TTradeAnswerThreadProc final : public TBaseProessThread {
public:
    explicit TTradeAnswerThreadProc(IAgentAnswerHandlers& handlers) : handlers_(handlers) {}
    ~TTradeAnswerThreadProc() override;

    // UI thread: what the hand-over does with one answer; also for tests.
    static void HandOverAnswer(IAgentAnswerHandlers& handlers, const AgentQueueNode& node);

protected:
    void HandOver(const AgentQueueNode& node) override { HandOverAnswer(handlers_, node); }

private:
    IAgentAnswerHandlers& handlers_;
};

// Passes each quote to the order panel and the five-level frame.
class TRealTimePriceThreadProc final : public TBaseProessThread {
public:
    explicit TRealTimePriceThreadProc(IAgentQuoteTarget& target) : target_(target) {}
    ~TRealTimePriceThreadProc() override;

    static void HandOverQuote(IAgentQuoteTarget& target, const AgentQueueNode& node);

protected:
    void HandOver(const AgentQueueNode& node) override { HandOverQuote(target_, node); }

private:
    IAgentQuoteTarget& target_;
};

// Passes each order-status or fill return to the follow-ups, the host's order log,
// the order grids and the status sound.
class TRealBackProcessThread final : public TBaseProessThread {
public:
    explicit TRealBackProcessThread(IAgentReturnTarget& target) : target_(target) {}
    ~TRealBackProcessThread() override;

    // kind 0 order status, 1 fill.
    bool EnqueueReturn(const void* data, int length, int kind) {
        return EnqueueEntry(data, length, 0, 0, kind);
    }

    static void HandOverReturn(IAgentReturnTarget& target, const AgentQueueNode& node);
    // The host's line for a status return; empty for a status that has none.
    static std::string StatusText(const TEntrustBackData& record);
    // The host's line for a fill return; empty unless the order is part or wholly filled.
    static std::string FillText(const IAgentReturnTarget& target, const TTradeBackData& record);

protected:
    void HandOver(const AgentQueueNode& node) override { HandOverReturn(target_, node); }

private:
    IAgentReturnTarget& target_;
};

// The three workers of the agent window, created when it is set up and stopped when it
// goes.
class TRCThreadManager final {
public:
    TRCThreadManager(IAgentAnswerHandlers& answers, IAgentQuoteTarget& quotes,
                     IAgentReturnTarget& returns)
        : answers_(answers), quotes_(quotes), returns_(returns) {}
    ~TRCThreadManager();
    TRCThreadManager(const TRCThreadManager&) = delete;
    TRCThreadManager& operator=(const TRCThreadManager&) = delete;

    // Creates the answer, quote and return threads in this order; each starts with its
    // first item.
    void StartWorkers();
    // Stops and frees them in the same order; items still queued are dropped.
    void StopWorkers();

    TTradeAnswerThreadProc* AnswerThread() const { return answer_.get(); }
    TRealTimePriceThreadProc* QuoteThread() const { return quote_.get(); }
    TRealBackProcessThread* ReturnThread() const { return back_.get(); }

private:
    IAgentAnswerHandlers& answers_;
    IAgentQuoteTarget& quotes_;
    IAgentReturnTarget& returns_;
    std::unique_ptr<TTradeAnswerThreadProc> answer_;
    std::unique_ptr<TRealTimePriceThreadProc> quote_;
    std::unique_ptr<TRealBackProcessThread> back_;
};
