#pragma once

#include <cstdint>

// What a queue entry holds; only the quote and return workers look at it.
enum class QueueKind : std::uint8_t {
    Quote = 0,         // THqData, 312 bytes
    ArbitQuote = 1,    // TArbitHqData, 128 bytes
    EntrustBack = 2,   // TEntrustBackData, 248 bytes
    TradeBack = 3,     // TTradeBackData, 248 bytes
    Answer = 4,        // an answer body
    LogText = 5,       // a log entry
    Request = 6,       // event report, server-switch or reconnect request
    ConditionPush = 7, // TConditionPushData, 1036 bytes
};
