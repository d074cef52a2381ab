/*
 * Pins the byte layout of the records shared with plug-ins, which look for their fields at fixed
 * offsets. Each layout test fills a zeroed record with recognisable values, copies it into a
 * string with BytesOf and checks the size and chosen positions, through ValueAt where a number or
 * an address is stored. The last test checks instead that an address passed as a callback's length
 * argument arrives unchanged. The expected numbers hold for 64-bit pointers and little-endian
 * integers.
 */
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "PluginHostCodes.h"
#include "PluginInterface.h"
#include "PluginReplaceRequest.h"
#include "PriceLinkQuote.h"
#include "PushRecords.h"
#include "TDLLInitParam.h"

namespace {

// Copies the raw bytes, padding included, so a field that moves or widens shows up as another size
// or offset.
template <class Record> std::string BytesOf(const Record& record) {
    return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

// Copied with memcpy because fields may be unaligned, such as the pointer at 126. The caller must
// keep offset plus the size of Value within the string; nothing here checks it.
template <class Value> Value ValueAt(const std::string& bytes, std::size_t offset) {
    Value value{};
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

TEST(PluginInterface, SettingsBlockBytesOfThe64BitBuild) {
    const PluginTradingCodeList codes;
    const QStringList contracts{"F3,cu2501,铜,5,10"};
    TDLLInitParam block{};
    std::memcpy(block.branch_no, "12345678901", 11);
    block.MonthBillQueryType = 2;
    std::memcpy(block.check_field, "chk", 3);
    block.CommFiledFlags[1] = 1;
    block.BillDate = 20250102;
    block.ShowLevelPrice = 1;
    block.InitDate = 20250103;
    block.TradingCodes = &codes;
    block.ContractList = &contracts;
    block.Operator.ConfirmEntrust = 1;
    block.Operator.WithdrawOnlyPrice = 1;

    const std::string bytes = BytesOf(block);
    // An ASSERT, because the offsets below could lie past the end of a shorter block.
    ASSERT_EQ(bytes.size(), 653u);
    EXPECT_EQ(bytes.substr(0, 12), std::string("12345678901\0", 12));
    EXPECT_EQ(ValueAt<std::int32_t>(bytes, 12), 2);
    EXPECT_EQ(bytes.substr(16, 4), std::string("chk\0", 4));
    EXPECT_EQ(bytes.substr(113, 4), std::string("\0\1\0\0", 4));
    // 20250102 = 0x0134FDF6, little-endian right after the flags.
    EXPECT_EQ(bytes.substr(117, 4), std::string("\xF6\xFD\x34\x01", 4));
    EXPECT_EQ(bytes[121], '\1');
    EXPECT_EQ(ValueAt<std::int32_t>(bytes, 122), 20250103);
    EXPECT_EQ(ValueAt<const void*>(bytes, 126), &codes);
    // Three 8-byte pointers follow one another at 126, 134 and 142; the middle one was left null.
    EXPECT_EQ(ValueAt<const void*>(bytes, 134), nullptr);
    EXPECT_EQ(ValueAt<const void*>(bytes, 142), &contracts);
    // The option bytes sit where the plug-ins look for them in their copy.
    EXPECT_EQ(bytes[410], '\1');
    EXPECT_EQ(bytes[638], '\1');
    // Bytes 411 to 637 must all be zero, so the two option bytes are exactly 228 apart.
    EXPECT_EQ(bytes.find_first_not_of('\0', 411), 638u);
}

TEST(PluginInterface, RecordsWithoutPointersKeepTheirWidths) {
    PriceLinkQuote quote{};
    std::memcpy(quote.Code, "cu2501", 6);
    std::memcpy(quote.UpLimitPrice, "80000.000", 9);
    const std::string bytes = BytesOf(quote);
    ASSERT_EQ(bytes.size(), 87u);
    EXPECT_EQ(bytes.substr(0, 7), std::string("cu2501\0", 7));
    EXPECT_EQ(bytes.substr(71, 10), std::string("80000.000\0", 10));

    TEntrustBackData back{};
    std::memcpy(back.contractCode, "a2505", 5);
    std::memcpy(back.directionText, "\xC2\xF2\xC8\xEB", 4); // 买入 in GBK
    std::memcpy(back.openCloseText, "\xBF\xAA\xB2\xD6", 4); // 开仓
    back.batchNo = 0x01020304;
    const std::string backBytes = BytesOf(back);
    ASSERT_EQ(backBytes.size(), 248u);
    EXPECT_EQ(backBytes.substr(36, 6), std::string("a2505\0", 6));
    EXPECT_EQ(backBytes.substr(49, 4), "\xC2\xF2\xC8\xEB");
    EXPECT_EQ(backBytes.substr(58, 4), "\xBF\xAA\xB2\xD6");
    EXPECT_EQ(backBytes.substr(152, 4), std::string("\x04\x03\x02\x01", 4));
}

TEST(PluginInterface, ReplaceRequestCarriesAFullAddress) {
    static const char packet[] = "body";
    PluginReplaceRequest request{};
    request.Packet = packet;
    request.PacketLength = 4;
    request.ReplacedEntrustNo = 778899;
    const std::string bytes = BytesOf(request);
    ASSERT_EQ(bytes.size(), 24u);
    EXPECT_EQ(ValueAt<const void*>(bytes, 0), packet);
    EXPECT_EQ(ValueAt<std::int32_t>(bytes, 8), 4);
    EXPECT_EQ(ValueAt<std::int32_t>(bytes, 12), 778899);
    // The three fields set above end at 8 + 4 + 4 = 16, short of the record's 24 bytes.
    EXPECT_EQ(kPluginReplaceRequestRead, 16u);
}

TEST(PluginInterface, CallbackSlotsHoldAnAddress) {
    // Service -2028 passes a record's address in `length`: it must survive the call.
    static std::intptr_t received = 0;
    // The lambda captures nothing, which lets it serve as a plain callback; it can still write
    // received because that is static.
    SendCallFunc call = [](void*, void*, std::intptr_t length, std::int32_t code, std::intptr_t) {
        if (code == PluginService::CheckContract)
            received = length;
    };
    {
        char record[122] = {};
        call(nullptr, const_cast<char*>("cu2501"), reinterpret_cast<std::intptr_t>(record),
             PluginService::CheckContract, 0);
        EXPECT_EQ(reinterpret_cast<char*>(received), record);
    }
    static_assert(sizeof(std::intptr_t) == sizeof(void*));
}

} // namespace
