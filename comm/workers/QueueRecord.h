#pragma once

#include <cstring>
#include <optional>

#include "TQueueNode.h"

// A record copied out of a queue entry; nothing when the entry is shorter than it.
template <typename Record> std::optional<Record> QueueRecord(const TQueueNode& node) {
    if (node.length < static_cast<int>(sizeof(Record)) || !node.data)
        return std::nullopt;
    Record record;
    std::memcpy(&record, node.data.get(), sizeof record);
    return record;
}
