/*
 * Copies producers' bytes into ring slots and passes them, oldest first, to ProcessHead on the
 * worker thread. One lock covers the ring, but it is released while an entry is processed. The
 * slot is popped only afterwards, so producers can go on queueing without reusing the entry being
 * read. Entries still queued at a stop are lost unless a derived class calls DrainRemaining after
 * it.
 */
#include "TBaseProessThread.h"

#include <cstring>
#include <limits>

#include "ClockStamp.h"

TBaseProessThread::TBaseProessThread() = default;

TBaseProessThread::~TBaseProessThread() {
    stop();
}

QString TBaseProessThread::TimeStamp() {
    return ClockStamp::Text();
}

bool TBaseProessThread::Enqueue(const void* data, int length, QueueKind kind) {
    return EnqueueEntry(data, length, kind, 0, 0);
}

bool TBaseProessThread::EnqueueEntry(const void* data, int length, QueueKind kind, int functionNo,
                                     int returnCode) {
    // A null pointer is accepted with length 0, which queues an empty entry; a negative length is
    // refused.
    if (length < 0 || (length > 0 && !data))
        return false;
    char stamp[sizeof TQueueNode::time];
    ClockStamp::Write(stamp);
    try {
        std::lock_guard guard(queueLock_);
        TQueueNode& slot = ring_.WriteNode();
        slot.kind = kind;
        std::memcpy(slot.time, stamp, sizeof slot.time);
        slot.functionNo = functionNo;
        slot.returnCode = returnCode;
        StorePayload(slot, data, length);
        // Committed last: if growing the ring or copying the payload throws, this is skipped and
        // the caller gets false.
        ring_.CommitWrite();
    } catch (...) {
        return false;
    }
    // The lock is already released here, so the woken worker can take it at once.
    wake();
    return true;
}

int TBaseProessThread::SlotCount() const {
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

void TBaseProessThread::processNext() {
    TQueueNode* head = nullptr;
    {
        std::lock_guard guard(queueLock_);
        head = ring_.Head();
        if (!head)
            return;
    }
    // The read position moves on even when the entry throws: one bad entry is dropped.
    struct Advance {
        TBaseProessThread& self;
        TQueueNode* head;
        ~Advance() {
            std::lock_guard guard(self.queueLock_);
            self.ring_.Pop(head);
        }
    } advance{*this, head};
    ProcessHead(*head);
}

int TBaseProessThread::ProcessQueued(int most) {
    int taken = 0;
    for (; taken < most && hasWork(); ++taken) {
        try {
            // The qualified call bypasses a derived processNext, so only the pop and ProcessHead
            // run. An entry that throws still counts: with 5 queued and `most` 3, the result is 3
            // and 2 stay.
            TBaseProessThread::processNext();
        } catch (...) {
            // As in the worker loop: the entry is dropped, the next one goes on.
        }
    }
    return taken;
}

void TBaseProessThread::DrainRemaining() {
    ProcessQueued(std::numeric_limits<int>::max());
}
