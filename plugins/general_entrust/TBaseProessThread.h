#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "WorkerThread.h"

// One entry of the answer ring. The thread allocates and frees the nodes; a node's
// buffer is reused and only grows.
struct AnswerQueueNode {
    char* data = nullptr;
    std::int32_t capacity = 0;
    std::int32_t length = 0;
    std::int32_t reserved = 0;
    std::int32_t code = 0;
    std::int32_t flag = 0;
    char time[16] = {}; // "HH:MM:SS ZZZ ->"
    std::int32_t kind = 0;
    AnswerQueueNode* next = nullptr;
};

// The plug-in's queue-driven worker: a ring of nodes that is never empty (the write
// node is always free; read == write means empty) and grows by one node when full.
// Producers on any thread only copy into the ring; the derived thread hands each
// entry to the UI thread in queuing order.
class TBaseProessThread : public WorkerThread {
public:
    TBaseProessThread();
    ~TBaseProessThread() override;

    // Copies one entry and wakes the thread; false when anything failed.
    bool EnqueueEntry(const void* data, int length, int code, int flag, int kind);
    bool EnqueueAnswer(const void* data, int length, int code, int flag) {
        return EnqueueEntry(data, length, code, flag, -1);
    }
    // Frees every node but the one before the read node, which then stands alone.
    void ClearQueue();
    void Lock() { queueLock_.lock(); }
    void Unlock() { queueLock_.unlock(); }

    int NodeCount() const;
    bool IsEmpty() const;
    // The buffer capacity of every node, from the read node on in ring order.
    std::vector<int> Capacities() const;

protected:
    bool hasWork() override;
    void processNext() override;
    // Worker thread: the entry's hand-over; the node stays untouched by producers.
    virtual void HandOver(const AnswerQueueNode& node) = 0;

private:
    static void FreeNode(AnswerQueueNode* node);
    void ClearQueueLocked();

    mutable std::mutex queueLock_; // guards the ring and both positions
    AnswerQueueNode* read_ = nullptr;
    AnswerQueueNode* write_ = nullptr;
};
