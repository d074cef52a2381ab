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

    // Walks every row. A row without the field of its type or a row that cannot be read
    // is skipped; the other rows go on. Raw values are cut to their record, a shorter
    // one fills the start of a zeroed record.
    static void Decode(int pushType, const void* body, std::size_t length, IPushSink& sink);

    // The current row's raw field into a zeroed record of `size` bytes, cut to it;
    // false, the record untouched, when the row lacks the field.
    static bool CopyRaw(class TBizUnpacker& reader, const char* fieldName, void* record,
                        std::size_t size);

    // The bytes of a raw or text field value as received.
    static std::string_view RawBytes(const class BizValue& value);
};
