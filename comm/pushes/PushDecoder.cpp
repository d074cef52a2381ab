/*
 * Unpacks a push body and hands its rows to a sink as fixed-size records. The push type picks both
 * the field to read and the record to fill. Decode opens the packet and walks the rows, DecodeRow
 * builds one record on the stack and passes it on at once, and CopyRaw and RawBytes do the copying
 * between field and record. A row that cannot be used costs only itself.
 */
#include "PushDecoder.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "BizPacket.h"
#include "IPushSink.h"

namespace {

// Record must be a plain byte layout, since its memory is overwritten with the received bytes.
template <typename Record>
bool FillRecord(TBizUnpacker& reader, const char* fieldName, Record& record) {
    return PushDecoder::CopyRaw(reader, fieldName, &record, sizeof(Record));
}

void DecodeRow(int pushType, TBizUnpacker& reader, IPushSink& sink) {
    switch (pushType) {
    case PushDecoder::kQuote: {
        THqData record{};
        if (FillRecord(reader, "futu_hq_raw", record))
            sink.OnQuote(record);
        break;
    }
    case PushDecoder::kArbitQuote: {
        TArbitHqData record{};
        if (FillRecord(reader, "futu_hq_raw", record))
            sink.OnArbitQuote(record);
        break;
    }
    case PushDecoder::kReturn: {
        if (!reader.FieldExists("futu_hb_raw"))
            break;
        // A row without business_type, or with any value but "B", is taken as an entrust return.
        const bool fill = reader.FieldExists("business_type") &&
                          reader.GetField("business_type")->AsString() == "B";
        if (fill) {
            TTradeBackData record{};
            if (FillRecord(reader, "futu_hb_raw", record))
                sink.OnTradeBack(record);
        } else {
            TEntrustBackData record{};
            if (FillRecord(reader, "futu_hb_raw", record))
                sink.OnEntrustBack(record);
        }
        break;
    }
    case PushDecoder::kSystemMessage: {
        if (!reader.FieldExists("msglevel"))
            break;
        const std::string content =
            reader.FieldExists("content") ? reader.GetField("content")->AsString() : std::string();
        // Level 2 with content "abc" becomes "2abc"; without a content field the entry is the
        // level alone.
        sink.OnSystemMessage(QString::number(reader.GetField("msglevel")->AsInteger()) +
                             QString::fromStdString(content));
        break;
    }
    case PushDecoder::kConditionPush: {
        if (!reader.FieldExists("raw_data"))
            break;
        TConditionPushData record{};
        // A missing number counts as 0 and does not drop the row, unlike a missing raw_data.
        auto integer = [&](const char* name) -> std::int32_t {
            return reader.FieldExists(name)
                       ? static_cast<std::int32_t>(reader.GetField(name)->AsInteger())
                       : 0;
        };
        record.type = integer("type");
        record.dataType = integer("data_type");
        record.conditionSysNo = integer("condition_sys_no");
        const std::string_view raw = PushDecoder::RawBytes(reader.GetField("raw_data")->GetValue());
        // Copies at most the size of rawData; the record was zeroed above, so a short value leaves
        // zeros behind it.
        std::memcpy(record.rawData, raw.data(), std::min(raw.size(), sizeof record.rawData));
        sink.OnConditionPush(record);
        break;
    }
    default:
        break;
    }
}

} // namespace

// A server that sends shorter records still has its rows delivered.
bool PushDecoder::CopyRaw(TBizUnpacker& reader, const char* fieldName, void* record,
                          std::size_t size) {
    if (!reader.FieldExists(fieldName))
        return false;
    const std::string_view raw = RawBytes(reader.GetField(fieldName)->GetValue());
    // Cleared after the field check, so a false return leaves the caller's record as it was. With
    // a 100-byte record, 60 received bytes leave the last 40 zero, and 120 are cut to 100.
    std::memset(record, 0, size);
    if (!raw.empty())
        std::memcpy(record, raw.data(), std::min(raw.size(), size));
    return true;
}

// Returns a view, not a copy, usable only while the bytes or text behind it exist. A value that is
// neither gives an empty view.
std::string_view PushDecoder::RawBytes(const BizValue& value) {
    if (const BizBytes* bytes = value.bytes())
        return {reinterpret_cast<const char*>(bytes->data()), bytes->size()};
    if (const std::string* text = value.text())
        return *text;
    return {};
}

void PushDecoder::Decode(int pushType, const void* body, std::size_t length, IPushSink& sink) {
    // Other push types leave before an unpacker is created.
    if (pushType != kQuote && pushType != kReturn && pushType != kArbitQuote &&
        pushType != kSystemMessage && pushType != kConditionPush)
        return;
    const std::unique_ptr<TBizUnpacker> reader = CreateBizUnpacker(body, length);
    try {
        reader->Open(body, length);
    } catch (const EBizPacketError&) {
        // A body that cannot be opened delivers nothing and raises no error to the caller.
        return;
    }
    if (reader->GetDatasetCount() <= 0)
        return;
    for (reader->First(); !reader->Eof(); reader->Next()) {
        // The try stands inside the loop so that a packet error ends one row and not the walk.
        try {
            DecodeRow(pushType, *reader, sink);
        } catch (const EBizPacketError&) {
            // An unreadable row is skipped; the rows after it are still delivered.
        }
    }
}
