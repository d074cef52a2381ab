/*
 * Passes entries from producer threads to one worker through a ring of reusable nodes.
 * EnqueueEntry() fills the node at write_ and steps write_ on; processNext() gives the node at
 * read_ to HandOver() and then steps read_ on, so entries leave in the order they came. queueLock_
 * guards the links and both positions, but is released while HandOver() runs.
 */
#include "TBaseProessThread.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "ClockService.h"

TBaseProessThread::TBaseProessThread() {
    read_ = write_ = new AnswerQueueNode;
    read_->next = read_;
}

TBaseProessThread::~TBaseProessThread() {
    // Stopping comes before locking: the worker takes queueLock_ itself, so a stop() that waits
    // for it under the lock could never end.
    stop();
    std::lock_guard guard(queueLock_);
    ClearQueueLocked();
    FreeNode(read_);
    read_ = write_ = nullptr;
}

bool TBaseProessThread::EnqueueEntry(const void* data, int length, int code, int flag, int kind) {
    if (length < 0 || (length > 0 && data == nullptr))
        return false;
    try {
        std::lock_guard guard(queueLock_);
        AnswerQueueNode* node = write_;
        // The node after the one being filled becomes the next write node and must be free. The
        // first entry therefore grows the ring from one node to two; once it is handed over, the
        // next entry finds room and allocates nothing.
        if (node->next == read_) {
            auto* added = new AnswerQueueNode;
            added->next = node->next;
            node->next = added;
        }
        node->kind = kind;
        std::memset(node->time, 0, sizeof node->time);
        const QByteArray stamp =
            ClockService::current().now().toString(QStringLiteral("HH:mm:ss zzz ->")).toLatin1();
        // The stamp has 15 characters, so it fits in front of the terminating zero.
        std::memcpy(node->time, stamp.constData(),
                    std::min<std::size_t>(stamp.size(), sizeof node->time - 1));
        node->code = code;
        node->flag = flag;
        if (node->capacity < length) {
            char* grown = static_cast<char*>(std::realloc(node->data, length));
            // A failed realloc leaves the old buffer valid, and write_ has not moved yet, so the
            // half-filled node still counts as free.
            if (grown == nullptr)
                return false;
            node->data = grown;
            node->capacity = length;
        }
        if (length > 0)
            std::memcpy(node->data, data, length);
        node->length = length;
        write_ = node->next;
    } catch (...) {
        return false;
    }
    wake();
    return true;
}

void TBaseProessThread::ClearQueue() {
    std::lock_guard guard(queueLock_);
    ClearQueueLocked();
}

void TBaseProessThread::ClearQueueLocked() {
    // The node before the read node is the one that stays.
    AnswerQueueNode* keep = read_;
    while (keep->next != read_)
        keep = keep->next;
    AnswerQueueNode* node = keep->next;
    while (node != keep) {
        AnswerQueueNode* next = node->next;
        FreeNode(node);
        node = next;
    }
    keep->next = keep;
    read_ = write_ = keep;
}

void TBaseProessThread::FreeNode(AnswerQueueNode* node) {
    std::free(node->data);
    delete node;
}

int TBaseProessThread::NodeCount() const {
    std::lock_guard guard(queueLock_);
    int count = 1;
    for (const AnswerQueueNode* node = read_->next; node != read_; node = node->next)
        ++count;
    return count;
}

std::vector<int> TBaseProessThread::Capacities() const {
    std::lock_guard guard(queueLock_);
    std::vector<int> capacities{read_->capacity};
    for (const AnswerQueueNode* node = read_->next; node != read_; node = node->next)
        capacities.push_back(node->capacity);
    return capacities;
}

bool TBaseProessThread::IsEmpty() const {
    std::lock_guard guard(queueLock_);
    return read_ == write_;
}

bool TBaseProessThread::hasWork() {
    std::lock_guard guard(queueLock_);
    return read_ != write_;
}

void TBaseProessThread::processNext() {
    AnswerQueueNode* node = nullptr;
    {
        std::lock_guard guard(queueLock_);
        if (read_ == write_)
            return;
        node = read_;
    }
    // Handed over without the lock: a producer on the UI thread must never wait for
    // this thread while it waits for the UI thread.
    try {
        HandOver(*node);
    } catch (...) {
        // A bad entry is dropped; the next one goes on.
    }
    std::lock_guard guard(queueLock_);
    // Stepping on only after the hand-over makes EnqueueEntry() treat the node as taken until
    // then.
    read_ = node->next;
}
