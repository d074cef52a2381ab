#pragma once

#include <cstdint>
#include <memory>

#include "QueueKind.h"

// One slot of a worker's ring. The program's own layout, never written to a file or
// handed across a library boundary.
struct TQueueNode {
    std::unique_ptr<char[]> data; // the queue's own copy; null until the slot first holds data
    std::int32_t capacity = 0;    // grows, never shrinks
    std::int32_t length = 0;
    std::int32_t functionNo = 0;
    std::int32_t returnCode = 0;
    QueueKind kind = QueueKind::Quote;
    char time[16] = {}; // "HH:MM:SS ZZZ ->", NUL-terminated
    TQueueNode* next = nullptr;
};
