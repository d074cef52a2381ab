/*
 * Checks how PushDecoder turns packed push bodies into fixed-size records and hands them to a
 * sink. Body packs columns and rows into a format-2 packet, PushDecoder::Decode reads it under a
 * given push type, and RecordingSink keeps the bytes of what arrives, one list per callback. The
 * tests then compare those bytes with the raw input after cutting or zero-filling it to the record
 * size: 312 bytes for a quote, 128 for a combination quote, 248 for a return and 1036 for a
 * condition push.
 */
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BizPacket.h"
#include "IPushSink.h"
#include "PushDecoder.h"

namespace {

struct RecordingSink : IPushSink {
    std::vector<std::string> quotes, arbits, entrusts, trades, conditions;
    std::vector<QString> messages;
    // Copies the whole record, zero fill included, into a string that owns its bytes. The copy is
    // taken during the callback, so a later row cannot change what an earlier one recorded.
    template <typename R> static std::string Bytes(const R& record) {
        return std::string(reinterpret_cast<const char*>(&record), sizeof record);
    }
    void OnQuote(const THqData& r) override { quotes.push_back(Bytes(r)); }
    void OnArbitQuote(const TArbitHqData& r) override { arbits.push_back(Bytes(r)); }
    void OnEntrustBack(const TEntrustBackData& r) override { entrusts.push_back(Bytes(r)); }
    void OnTradeBack(const TTradeBackData& r) override { trades.push_back(Bytes(r)); }
    void OnSystemMessage(const QString& entry) override { messages.push_back(entry); }
    void OnConditionPush(const TConditionPushData& r) override { conditions.push_back(Bytes(r)); }
};

// Distinct bytes so that a shifted or short copy shows.
std::string Pattern(std::size_t size, int seed) {
    std::string bytes(size, '\0');
    // With seed 1 the bytes run 1, 8, 15 and so on, wrapping from 253 at index 36 to 4 at index
    // 37. Since 7 is odd, no value repeats within 256 bytes, so a shift by less than that changes
    // every byte.
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + static_cast<std::size_t>(seed)) & 0xFF);
    return bytes;
}

// Copies by range, so zero bytes inside the text are kept.
BizBytes ToBytes(const std::string& text) {
    return BizBytes(text.begin(), text.end());
}

struct Column {
    std::string name;
    char type; // 'R' raw, 'S' text, 'I' integer
};

// A format-2 push body with the given columns and rows of values.
std::string Body(const std::vector<Column>& columns,
                 const std::vector<std::vector<BizValue>>& rows) {
    const auto packer = CreateBizPacker(TBizFormat::Format2);
    packer->BeginPack();
    for (const Column& column : columns) {
        if (column.type == 'R')
            packer->AddRawField(column.name, 2048);
        else if (column.type == 'I')
            packer->AddIntField(column.name);
        else
            packer->AddStrField(column.name, 255);
    }
    // The first row is filled without AppendRow, which is called only between rows. Each row needs
    // a value for every column, in column order, as rows[r][c] is not range-checked.
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (r > 0)
            packer->AppendRow();
        for (std::size_t c = 0; c < columns.size(); ++c)
            packer->SetValue(columns[c].name, rows[r][c]);
    }
    packer->EndPack();
    // The length is passed along because raw columns may hold zero bytes, which would end a plain
    // C string early.
    return std::string(packer->GetBuffer(), packer->GetLength());
}

// A longer value is cut; a shorter one fills the start of a zeroed record, also after
// a longer row, so nothing of the previous row shows through.
TEST(PushDecoder, QuoteRowsAreCutToTheRecordAndShortRowsFillItsStart) {
    const std::string longRaw = Pattern(400, 1);
    const std::string shortRaw = Pattern(100, 3);
    const std::string exact = Pattern(312, 2);
    const std::string body =
        Body({{"futu_hq_raw", 'R'}}, {{ToBytes(longRaw)}, {ToBytes(shortRaw)}, {ToBytes(exact)}});
    RecordingSink sink;
    PushDecoder::Decode(PushDecoder::kQuote, body.data(), body.size(), sink);
    ASSERT_EQ(sink.quotes.size(), 3u);
    // The 400 bytes lose their last 88, the 100 bytes gain 212 zeros, and the 312 bytes pass
    // unchanged.
    EXPECT_EQ(sink.quotes[0], longRaw.substr(0, 312));
    EXPECT_EQ(sink.quotes[1], shortRaw + std::string(212, '\0'));
    EXPECT_EQ(sink.quotes[2], exact);
}

TEST(PushDecoder, QuoteFieldsSitAtTheirOffsets) {
    // Starting from zeros gives the copied texts their terminator: ag2606 fills bytes 0 to 5 and
    // byte 6 stays zero, which the string comparisons below rely on.
    std::string raw(312, '\0');
    std::memcpy(raw.data(), "ag2606", 6);
    const double last = 5123.5;
    std::memcpy(raw.data() + 32, &last, 8);
    const std::int32_t volume = 4711;
    std::memcpy(raw.data() + 104, &volume, 4);
    std::memcpy(raw.data() + 136, "F3", 2);
    const double level5Ask = 5130.0;
    std::memcpy(raw.data() + 296, &level5Ask, 8);
    const std::string body = Body({{"futu_hq_raw", 'R'}}, {{ToBytes(raw)}});
    RecordingSink sink;
    PushDecoder::Decode(PushDecoder::kQuote, body.data(), body.size(), sink);
    ASSERT_EQ(sink.quotes.size(), 1u);
    // The recorded string has exactly sizeof record bytes, so it can be copied back into a typed
    // record and read by member name.
    THqData record;
    std::memcpy(&record, sink.quotes[0].data(), sizeof record);
    EXPECT_STREQ(record.ContractCode, "ag2606");
    EXPECT_EQ(record.CurrentPrice, last);
    EXPECT_EQ(record.RealAmount, volume);
    EXPECT_STREQ(record.ExchType, "F3");
    EXPECT_EQ(record.SellLevels[3].Price, level5Ask);
}

TEST(PushDecoder, ReturnsSplitByBusinessTypeIntoFillAndStatusRecords) {
    const std::string statusRaw = Pattern(248, 4);
    const std::string fillRaw = Pattern(300, 5);
    const std::string body = Body({{"business_type", 'S'}, {"futu_hb_raw", 'R'}},
                                  {{BizValue(std::string("0")), ToBytes(statusRaw)},
                                   {BizValue(std::string("B")), ToBytes(fillRaw)},
                                   {BizValue(std::string("B")), ToBytes(Pattern(247, 6))}});
    RecordingSink sink;
    PushDecoder::Decode(PushDecoder::kReturn, body.data(), body.size(), sink);
    ASSERT_EQ(sink.entrusts.size(), 1u);
    ASSERT_EQ(sink.trades.size(), 2u);
    // Business type 0 went to the status callback and B to the fill callback. Both records take
    // 248 bytes: the 300-byte fill is cut by 52, and the 247-byte one gets a single zero at its
    // end.
    EXPECT_EQ(sink.entrusts[0], statusRaw);
    EXPECT_EQ(sink.trades[0], fillRaw.substr(0, 248));
    EXPECT_EQ(sink.trades[1], Pattern(247, 6) + std::string(1, '\0'));
}

TEST(PushDecoder, CombinationQuoteTakesOneHundredTwentyEightBytes) {
    const std::string raw = Pattern(200, 7);
    const std::string body = Body({{"futu_hq_raw", 'R'}}, {{ToBytes(raw)}});
    RecordingSink sink;
    PushDecoder::Decode(PushDecoder::kArbitQuote, body.data(), body.size(), sink);
    ASSERT_EQ(sink.arbits.size(), 1u);
    // The last 72 of the 200 bytes are dropped.
    EXPECT_EQ(sink.arbits[0], raw.substr(0, 128));
}

TEST(PushDecoder, ConditionPushIsHeadedByItsThreeNumbersAndKeepsAtMost1024Bytes) {
    const std::string longRaw = Pattern(1500, 8);
    const std::string shortRaw = "abc";
    const std::string body =
        Body({{"type", 'I'}, {"data_type", 'I'}, {"condition_sys_no", 'I'}, {"raw_data", 'R'}},
             {{BizValue(1), BizValue(2), BizValue(0x01020304), ToBytes(longRaw)},
              {BizValue(-1), BizValue(0), BizValue(9), ToBytes(shortRaw)}});
    RecordingSink sink;
    PushDecoder::Decode(PushDecoder::kConditionPush, body.data(), body.size(), sink);
    ASSERT_EQ(sink.conditions.size(), 2u);
    // Three 4-byte integers, lowest byte first, so 0x01020304 is stored as 04 03 02 01. The
    // explicit length 12 is needed because the literal contains zero bytes.
    const std::string head("\x01\0\0\0\x02\0\0\0\x04\x03\x02\x01", 12);
    EXPECT_EQ(sink.conditions[0], head + longRaw.substr(0, 1024));
    std::string second("\xff\xff\xff\xff\0\0\0\0\x09\0\0\0abc", 15);
    // 12 bytes of head and 3 of text are filled up with 1021 zeros, to the full 12 + 1024. The -1
    // shows as four ff bytes.
    second.resize(1036, '\0');
    EXPECT_EQ(sink.conditions[1], second);
}

TEST(PushDecoder, SystemMessagesJoinLevelAndContentAndSkipRowsWithoutLevel) {
    const std::string withLevel =
        Body({{"msglevel", 'I'}, {"content", 'S'}}, {{BizValue(2), BizValue(std::string("中"))}});
    RecordingSink sink;
    PushDecoder::Decode(PushDecoder::kSystemMessage, withLevel.data(), withLevel.size(), sink);
    const std::string withoutLevel = Body({{"content", 'S'}}, {{BizValue(std::string("lost"))}});
    PushDecoder::Decode(PushDecoder::kSystemMessage, withoutLevel.data(), withoutLevel.size(),
                        sink);
    // Both packets went to the same sink, so a single message means that the row without msglevel
    // was skipped.
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0], QStringLiteral("2中"));
}

TEST(PushDecoder, RowsWithoutTheirFieldUnknownTypesAndGarbageDeliverNothing) {
    const std::string noRaw = Body({{"other", 'S'}}, {{BizValue(std::string("x"))}});
    // The hex escape ends before the g, which is no hex digit, so the first byte is 0x25.
    const std::string garbage = "\x25garbage that is no packet";
    RecordingSink sink;
    PushDecoder::Decode(PushDecoder::kQuote, noRaw.data(), noRaw.size(), sink);
    PushDecoder::Decode(20, noRaw.data(), noRaw.size(), sink);
    PushDecoder::Decode(PushDecoder::kQuote, garbage.data(), garbage.size(), sink);
    PushDecoder::Decode(PushDecoder::kReturn, "", 0, sink);
    EXPECT_TRUE(sink.quotes.empty());
    EXPECT_TRUE(sink.entrusts.empty());
    EXPECT_TRUE(sink.trades.empty());
}

} // namespace
