#pragma once

#include <cstddef>
#include <string_view>

class IPushSink;

// Turns the body of a push message (function 620003) into its records.
class PushDecoder {
public:
    static constexpr int kQuote = 16;
    static constexpr int kReturn = 17;
    static constexpr int kArbitQuote = 18;
    static constexpr int kSystemMessage = 19;
    static constexpr int kConditionPush = 21;

    // Walks every row. A row without the field of its type, a raw value shorter than
    // its record (the rest of the record would be stale), or a row that cannot be read
    // is skipped; the other rows go on. Raw values longer than their record are cut.
    static void Decode(int pushType, const void* body, std::size_t length, IPushSink& sink);

    // The bytes of a raw or text field value as received.
    static std::string_view RawBytes(const class BizValue& value);
};
