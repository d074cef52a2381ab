#include "TBaseProessThread.h"

#include <cstdio>
#include <cstring>
#include <limits>

#include "ClockService.h"

TBaseProessThread::TBaseProessThread() {
    slots_.push_back(std::make_unique<TQueueNode>());
    TQueueNode* first = slots_.front().get();
    first->next = first;
    readPos_ = first;
    writePos_ = first;
}

TBaseProessThread::~TBaseProessThread() {
    stop();
}

namespace {

// Every entry is stamped, many thousands a second under a quote flood: the text is
// built from the time's fields rather than through a format pattern.
void WriteStamp(char (&stamp)[16]) {
    const QTime time = ClockService::current().now().time();
    if (!time.isValid()) {
        stamp[0] = '\0';
        return;
    }
    std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d %03d ->", time.hour(), time.minute(),
                  time.second(), time.msec());
}

} // namespace

QString TBaseProessThread::TimeStamp() {
    char stamp[16];
    WriteStamp(stamp);
    return QString::fromLatin1(stamp);
}

bool TBaseProessThread::Enqueue(const void* data, int length, QueueKind kind) {
    return EnqueueEntry(data, length, kind, 0, 0);
}

bool TBaseProessThread::EnqueueEntry(const void* data, int length, QueueKind kind, int functionNo,
                                     int returnCode) {
    if (length < 0 || (length > 0 && !data))
        return false;
    char stamp[sizeof TQueueNode::time];
    WriteStamp(stamp);
    try {
        std::lock_guard guard(queueLock_);
        if (writePos_->next == readPos_) {
            auto fresh = std::make_unique<TQueueNode>();
            fresh->next = writePos_->next;
            writePos_->next = fresh.get();
            slots_.push_back(std::move(fresh));
        }
        TQueueNode& slot = *writePos_;
        slot.kind = kind;
        std::memcpy(slot.time, stamp, sizeof slot.time);
        slot.functionNo = functionNo;
        slot.returnCode = returnCode;
        if (length > slot.capacity) {
            slot.data = std::make_unique<char[]>(static_cast<std::size_t>(length));
            slot.capacity = length;
        }
        if (length > 0)
            std::memcpy(slot.data.get(), data, static_cast<std::size_t>(length));
        slot.length = length;
        writePos_ = slot.next;
    } catch (...) {
        return false;
    }
    wake();
    return true;
}

int TBaseProessThread::SlotCount() const {
    std::lock_guard guard(queueLock_);
    return static_cast<int>(slots_.size());
}

bool TBaseProessThread::IsQueueEmpty() const {
    std::lock_guard guard(queueLock_);
    return readPos_ == writePos_;
}

bool TBaseProessThread::hasWork() {
    return !IsQueueEmpty();
}

void TBaseProessThread::processNext() {
    TQueueNode* head = nullptr;
    {
        std::lock_guard guard(queueLock_);
        if (readPos_ == writePos_)
            return;
        head = readPos_;
    }
    // The read position moves on even when the entry throws: one bad entry is dropped.
    struct Advance {
        TBaseProessThread& self;
        TQueueNode* head;
        ~Advance() {
            std::lock_guard guard(self.queueLock_);
            self.readPos_ = head->next;
        }
    } advance{*this, head};
    ProcessHead(*head);
}

int TBaseProessThread::ProcessQueued(int most) {
    int taken = 0;
    for (; taken < most && hasWork(); ++taken) {
        try {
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
