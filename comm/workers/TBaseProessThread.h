#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include <QString>

#include "GrowingRing.h"
#include "TQueueNode.h"
#include "WorkerThread.h"

// A worker with a growable ring of entries. Producers on any thread copy their bytes
// into a slot; the worker takes the entries in order on its own thread. The ring grows
// by one slot when it is full and never shrinks, so a worker that has reached its
// working size queues without allocating.
//
// A concrete worker must call stop() in its own destructor.
class TBaseProessThread : public WorkerThread {
public:
    TBaseProessThread();
    ~TBaseProessThread() override;

    // Any thread. False when the entry could not be queued (it is then lost).
    bool EnqueueEntry(const void* data, int length, QueueKind kind, int functionNo, int returnCode);
    bool Enqueue(const void* data, int length, QueueKind kind);

    int SlotCount() const;
    bool IsQueueEmpty() const;

    // The "HH:MM:SS ZZZ ->" stamp an entry queued now receives.
    static QString TimeStamp();

protected:
    bool hasWork() override;
    void processNext() override;
    // Worker thread: one entry. The slot stays untouched by producers during the call.
    virtual void ProcessHead(const TQueueNode& node) = 0;
    // Worker thread, after stop(): takes the entries still queued, in order. Writers that
    // must not lose their last entries call it; the other workers drop them.
    void DrainRemaining();
    // Worker thread: takes up to `most` entries in order, each as processNext takes one
    // (an entry that throws is dropped, the next one goes on); gives how many.
    int ProcessQueued(int most);

private:
    mutable std::mutex queueLock_; // guards the ring, both positions and the slot being written
    GrowingRing<TQueueNode> ring_;
};
